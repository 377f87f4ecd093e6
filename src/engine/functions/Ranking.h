#pragma once

// RANK (and RANK.EQ), RANK.AVG and PERCENTRANK (and .INC, .EXC): where a number stands among
// the numbers of a range. All of them read the range through the evaluator's
// cache of sorted numbers, so ranking a whole class costs one sort.

#include "engine/Evaluator.h"

namespace tallowin::engine::functions {

EvalResult rankEq(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult rankAvg(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult percentRank(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult percentRankExc(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);

}  // namespace tallowin::engine::functions
