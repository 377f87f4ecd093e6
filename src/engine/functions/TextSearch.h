#pragma once

// FIND (case matters, no wildcards), SEARCH (caseless, with * ? and ~),
// SUBSTITUTE (a text for another, each time or the n-th time) and REPLACE
// (characters by position). Positions count characters from 1.

#include "engine/Evaluator.h"

namespace tallowin::engine::functions {

EvalResult find(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult search(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult substitute(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);
EvalResult replace(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);

}  // namespace tallowin::engine::functions
