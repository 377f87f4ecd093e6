#include "engine/SheetBulkLoad.h"

#include <algorithm>
#include <utility>

#include "engine/Sheet.h"

namespace tallowin::engine {
namespace {

// A sheet's dimension may claim the whole grid; a column is sized for no
// more than this many rows up front, and grows as usual beyond it.
constexpr std::int32_t kMaxRowsReserved = 4096;

}  // namespace

SheetBulkLoad::SheetBulkLoad(Sheet& sheet, std::int32_t rowsHint)
    : store_(sheet.store()), rowsHint_(std::clamp(rowsHint, 0, kMaxRowsReserved)) {}

SheetBulkLoad::~SheetBulkLoad() { finish(); }

// The store's map of columns keeps each column in place, so the pointers
// held here stay good while cells are added.
CellColumn& SheetBulkLoad::columnOf(std::int32_t col) {
  const auto index = static_cast<std::size_t>(col);
  if (index >= columns_.size()) columns_.resize(index + 1, nullptr);
  CellColumn*& column = columns_[index];
  if (!column) {
    column = &store_.columns()[col];
    if (column->empty()) column->reserve(static_cast<std::size_t>(rowsHint_));
  }
  return *column;
}

Cell& SheetBulkLoad::put(CellPos pos, StyleId style) {
  bool added = false;
  Cell& cell = columnOf(pos.col).obtain(pos.row, added);
  if (!added) cell = Cell{};
  cell.style = style;
  return cell;
}

Cell& SheetBulkLoad::put(CellPos pos, StyleId style, Value&& value) {
  CellColumn& column = columnOf(pos.col);
  if (column.empty() || column.rbegin()->first < pos.row)
    return column.entries().emplace_back(pos.row, Cell{std::move(value), nullptr, 0, style}).second;
  Cell& cell = put(pos, style);
  cell.value = std::move(value);
  return cell;
}

Cell* SheetBulkLoad::find(CellPos pos) { return store_.find(pos); }

void SheetBulkLoad::finish() {
  for (CellColumn*& column : columns_) {
    if (column) column->releaseSpareRoom();
    column = nullptr;
  }
}

}  // namespace tallowin::engine
