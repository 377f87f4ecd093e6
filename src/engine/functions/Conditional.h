#pragma once

// COUNTIF, SUMIF and AVERAGEIF: aggregates over the cells of a range that
// meet one criterion (see Criteria.h); COUNTIFS, SUMIFS, AVERAGEIFS, MAXIFS
// and MINIFS: over the positions where several ranges of one size each meet
// their own criterion.

#include "engine/Evaluator.h"

namespace tallowin::engine::functions {

EvalResult countIf(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult sumIf(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult averageIf(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult countIfs(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult sumIfs(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult averageIfs(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult maxIfs(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult minIfs(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);

}  // namespace tallowin::engine::functions
