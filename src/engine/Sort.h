#pragma once

#include <cstdint>

#include "engine/Grid.h"

namespace tallowin::engine {

class Workbook;
class Sheet;

struct SortOptions {
  std::int32_t keyColumn = 1;  // sheet column number of the key, inside the block
  bool descending = false;
  bool hasHeader = false;  // the block's first row is a header and stays put
  bool caseSensitive = false;
};

// Sorts the rows of `block` on `sheet` by the key column, in the spreadsheet's
// order: numbers by value, then texts (TextCollator), then FALSE, TRUE, then
// errors (all equal); descending reverses that. Rows whose key is blank go
// last in both directions. The sort is stable, so rows with equal keys keep
// their order. A formula key sorts by its value.
//
// Whole rows of the block move together: the values, formulas and formats of
// the block's cells. Formulas move as they are (their relative references
// keep their offsets, as when cells are copied); cells outside the block's
// columns, and row heights, hidden rows and row formats, stay where they are.
// The cost is that of the cells stored in the block, so a block of whole rows
// costs the columns in use, not all of the grid's columns.
//
// Throws EngineError: OutOfGrid for a block off the grid, UnknownSheet for a
// sheet of another workbook, BadArgument for a key column outside the block.
void sortRows(Workbook& book, Sheet& sheet, const Area& block, const SortOptions& options);

}  // namespace tallowin::engine
