#pragma once

#include <cstdint>
#include <vector>

#include "engine/CellStore.h"
#include "engine/Grid.h"

namespace tallowin::engine {

class Sheet;

// Fills a sheet with many cells at once, as reading a file does: each cell
// is made afresh in its column, without the checks and recalculation of
// setValue. A file gives its cells row by row, so each column's cells arrive
// in row order and are appended; each column is sized once for `rowsHint`
// rows and given back what it did not use by finish() (or the destructor).
// Cells may come in any order (a file may repeat a cell; the later one
// wins), out-of-order ones costing a search. A formula or a value set
// through the cells handed out is not computed here: the workbook computes
// it when it is next read, as after any direct edit of the store.
class SheetBulkLoad {
 public:
  SheetBulkLoad(Sheet& sheet, std::int32_t rowsHint);
  ~SheetBulkLoad();
  SheetBulkLoad(const SheetBulkLoad&) = delete;
  SheetBulkLoad& operator=(const SheetBulkLoad&) = delete;

  // The cell of `pos` (which must be in the grid), bare but for `style`.
  // The reference stays good until the next put into the same column.
  Cell& put(CellPos pos, StyleId style);
  // The same holding `value`: a cell after the column's last is made with
  // it in place, as most of a file's cells are.
  Cell& put(CellPos pos, StyleId style, Value&& value);
  // A cell put before; null when there is none.
  Cell* find(CellPos pos);
  void finish();

 private:
  CellColumn& columnOf(std::int32_t col);

  CellStore& store_;
  std::int32_t rowsHint_;
  std::vector<CellColumn*> columns_;  // by column number; null until used
};

}  // namespace tallowin::engine
