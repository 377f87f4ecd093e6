#pragma once

// Characters and their codes (CHAR and CODE in the Windows-1252 code page
// the spreadsheet's CHAR uses on Western systems, UNICHAR and UNICODE in
// Unicode), and numbers read from text (VALUE, NUMBERVALUE).

#include "engine/Evaluator.h"

namespace tallowin::engine::functions {

EvalResult charOf(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult codeOf(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult unichar(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult unicode(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult value(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult numberValue(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);

}  // namespace tallowin::engine::functions
