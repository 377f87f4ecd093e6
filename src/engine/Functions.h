#pragma once

#include <span>
#include <string_view>

#include "engine/Evaluator.h"

namespace tallowin::engine {

using FunctionImpl = EvalResult (*)(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);

// A function of the formula language: its upper-case name, how many
// arguments it takes (maxArgs -1: any number up to 255), what it computes,
// and how it takes each argument, one letter per argument, the last one
// repeated for the rest:
//   s  a single value (the default): inside an array argument, a range or
//      array given here makes the call once per element (COUNTIF's criteria
//      in SUMPRODUCT(1/COUNTIF(A1:A9,A1:A9)))
//   r  a range or array, taken as it is (SUM's numbers, COUNTIF's range)
//   a  a range or array whose operators work element by element
//      (SUMPRODUCT((A1:A9>60)*1)); see docs/engine/arrays.md
// A string ending in '*' repeats its last two letters in turn instead
// ("rs*": COUNTIFS(range, criteria, range, criteria, ...)).
struct FunctionInfo {
  std::string_view name;
  int minArgs;
  int maxArgs;
  FunctionImpl impl;
  std::string_view args = {};
};

// nullopt-like: nullptr for a name the engine does not know (#NAME?).
const FunctionInfo* findFunction(std::string_view upperName);

// The groups of the library, one file each under functions/.
std::span<const FunctionInfo> mathFunctions();
std::span<const FunctionInfo> statisticalFunctions();
std::span<const FunctionInfo> textFunctions();
std::span<const FunctionInfo> logicalFunctions();
std::span<const FunctionInfo> lookupFunctions();
std::span<const FunctionInfo> dateFunctions();
std::span<const FunctionInfo> financialFunctions();

}  // namespace tallowin::engine
