#pragma once

// XLOOKUP(key, lookup, results, [if not found], [match mode 0], [search mode 1]):
// the place of the key in one row or column, and the row or column of
// `results` there. Match modes: 0 exact, -1 exact or the next smaller, 1
// exact or the next larger, 2 with wildcards; search modes: 1 from the first,
// -1 from the last, 2 and -2 over values sorted ascending or descending.

#include "engine/Evaluator.h"

namespace tallowin::engine::functions {

EvalResult xlookup(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);

}  // namespace tallowin::engine::functions
