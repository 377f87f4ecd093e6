#pragma once

#include <functional>
#include <string>

#include "engine/Expr.h"
#include "engine/Grid.h"
#include "engine/Reference.h"

namespace tallowin::engine {

struct PrintContext {
  Notation notation = Notation::A1;
  CellPos origin{1, 1};
  // The current name of a sheet; an empty text for a deleted sheet.
  std::function<std::string(SheetId)> sheetName;
};

// The formula text of a tree, without the leading "=".
std::string printFormula(const Expr& tree, const PrintContext& context);

}  // namespace tallowin::engine
