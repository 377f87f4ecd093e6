#include "engine/Functions.h"

#include <algorithm>
#include <vector>

namespace tallowin::engine {
namespace {

std::vector<FunctionInfo> buildTable() {
  std::vector<FunctionInfo> table;
  for (auto group : {mathFunctions(), statisticalFunctions(), textFunctions(), logicalFunctions(), lookupFunctions(),
                     dateFunctions(), financialFunctions()})
    table.insert(table.end(), group.begin(), group.end());
  std::sort(table.begin(), table.end(), [](const FunctionInfo& a, const FunctionInfo& b) { return a.name < b.name; });
  return table;
}

}  // namespace

const FunctionInfo* findFunction(std::string_view upperName) {
  static const std::vector<FunctionInfo> table = buildTable();
  auto it = std::lower_bound(table.begin(), table.end(), upperName,
                             [](const FunctionInfo& f, std::string_view name) { return f.name < name; });
  return it != table.end() && it->name == upperName ? &*it : nullptr;
}

}  // namespace tallowin::engine
