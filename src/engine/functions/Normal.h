#pragma once

// The normal distribution: NORM.DIST, NORM.INV, their standard forms
// NORM.S.DIST and NORM.S.INV (and the old names), and STANDARDIZE.

#include "engine/Evaluator.h"

namespace tallowin::engine::functions {

EvalResult normDist(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult normInv(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult normSDist(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult normSInv(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult standardize(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);

}  // namespace tallowin::engine::functions
