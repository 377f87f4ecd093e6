#pragma once

#include <span>
#include <string_view>

#include "engine/Evaluator.h"

namespace tallowin::engine {

using FunctionImpl = EvalResult (*)(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin);

// A function of the formula language: its upper-case name, how many
// arguments it takes (maxArgs -1: any number up to 255) and what it computes.
struct FunctionInfo {
  std::string_view name;
  int minArgs;
  int maxArgs;
  FunctionImpl impl;
};

// nullopt-like: nullptr for a name the engine does not know (#NAME?).
const FunctionInfo* findFunction(std::string_view upperName);

// The groups of the library, one file each under functions/.
std::span<const FunctionInfo> mathFunctions();
std::span<const FunctionInfo> statisticalFunctions();
std::span<const FunctionInfo> textFunctions();
std::span<const FunctionInfo> logicalFunctions();
std::span<const FunctionInfo> lookupFunctions();

}  // namespace tallowin::engine
