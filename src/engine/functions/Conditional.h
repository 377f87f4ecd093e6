#pragma once

// COUNTIF, SUMIF and AVERAGEIF: aggregates over the cells of a range that
// meet one criterion (see Criteria.h).

#include "engine/Evaluator.h"

namespace tallowin::engine::functions {

EvalResult countIf(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult sumIf(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult averageIf(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);

}  // namespace tallowin::engine::functions
