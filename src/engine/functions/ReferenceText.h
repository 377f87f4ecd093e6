#pragma once

// A reference as text and back: ADDRESS writes one, INDIRECT reads one. An
// INDIRECT only names cells for its formula to read; like every formula it
// is computed afresh in each generation, so it follows what its text says.

#include "engine/Evaluator.h"

namespace tallowin::engine::functions {

EvalResult address(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult indirect(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);

}  // namespace tallowin::engine::functions
