#pragma once

// The statistics of paired numbers: CORREL, and the straight line fitted by
// least squares (SLOPE, INTERCEPT, FORECAST). Pairs are taken by position;
// a pair with a text, a boolean or a blank on either side takes no part.

#include "engine/Evaluator.h"

namespace tallowin::engine::functions {

EvalResult correl(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult slope(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult intercept(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult forecast(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);

}  // namespace tallowin::engine::functions
