#pragma once

// UPPER, LOWER and PROPER, through ICU's case mappings, so that Latin letters
// with accents, Greek and Cyrillic change too and Chinese stays as it is.

#include "engine/Evaluator.h"

namespace tallowin::engine::functions {

EvalResult upper(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult lower(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult proper(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);

}  // namespace tallowin::engine::functions
