#pragma once

// PERCENTILE and QUARTILE in their two forms: INC (the old names too) puts
// the smallest number at 0 and the largest at 1; EXC puts them at 1/(n+1)
// and n/(n+1) and has no value outside those.

#include "engine/Evaluator.h"

namespace tallowin::engine::functions {

EvalResult percentileInc(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult percentileExc(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult quartileInc(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult quartileExc(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);

}  // namespace tallowin::engine::functions
