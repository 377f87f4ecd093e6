#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Expr.h"
#include "engine/Grid.h"
#include "engine/Reference.h"

namespace tallowin::engine {

// What the parser needs to know about where the formula lives.
struct ParseContext {
  Notation notation = Notation::A1;
  CellPos origin{1, 1};  // the cell that holds the formula; A1 references become offsets from it
  // Finds a sheet by the name written before "!"; nullopt when there is none.
  std::function<std::optional<SheetId>(std::string_view)> findSheet;
};

// Where and why a formula text could not be read. `offset` counts code
// points from the start of the text; `message` is for the teacher.
struct FormulaParseError {
  std::size_t offset = 0;
  std::string message;
};

struct ParsedFormula {
  ExprPtr tree;                            // set when the text was read
  std::optional<FormulaParseError> error;  // set when it was not
};

// Reads a formula ("=SUM(A1:A3)/2", the leading "=" optional).
// Longest formula: 8,192 characters; deepest nesting: 100 levels.
ParsedFormula parseFormula(std::string_view text, const ParseContext& context);

}  // namespace tallowin::engine
