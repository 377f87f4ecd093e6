#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Format.h"
#include "engine/Grid.h"

namespace tallowin::engine {

class Sheet;

// The styles of every cell of an area, stored or not, read in one walk over
// the sheet's cells and written back in another. Formatting a block cell by
// cell costs a lookup per cell and per change; through this it costs what the
// area's columns hold, whatever the number of changes made in between.
//
// A cell not stored shows its row's format, else its column's. Writing stores
// a cell only where its style changed, and forgets a stored cell of the area
// that holds nothing and shows what it would show anyway (Sheet::dropIfRedundant).
class AreaStyles {
 public:
  AreaStyles(const Sheet& sheet, const Area& area);

  const Area& area() const { return area_; }
  bool contains(CellPos pos) const {
    return pos.row >= area_.top && pos.row <= area_.bottom && pos.col >= area_.left && pos.col <= area_.right;
  }
  // The style as it was read, and the one to write.
  StyleId before(CellPos pos) const { return before_[index(pos)]; }
  StyleId& operator[](CellPos pos) { return after_[index(pos)]; }
  StyleId operator[](CellPos pos) const { return after_[index(pos)]; }

  // Rows `first` to `last` of column `col`, as read and to write, for loops
  // that walk a column.
  std::span<const StyleId> beforeColumn(std::int32_t col, std::int32_t first, std::int32_t last) const {
    return {before_.data() + index({first, col}), static_cast<std::size_t>(last - first + 1)};
  }
  std::span<StyleId> column(std::int32_t col, std::int32_t first, std::int32_t last) {
    return {after_.data() + index({first, col}), static_cast<std::size_t>(last - first + 1)};
  }

  void write(Sheet& sheet) const;

 private:
  // Column by column, as the cell store keeps them.
  std::size_t index(CellPos pos) const {
    return static_cast<std::size_t>(pos.col - area_.left) * rows_ + static_cast<std::size_t>(pos.row - area_.top);
  }
  StyleId inherited(CellPos pos) const;

  Area area_;
  std::size_t rows_;
  std::vector<StyleId> rowStyles_;     // per row of the area: its row format, kDefaultStyle for none
  std::vector<StyleId> columnStyles_;  // per column of the area
  std::vector<StyleId> before_;
  std::vector<StyleId> after_;
  std::vector<std::uint8_t> stored_;  // 1 where the sheet stores the cell
  std::size_t storedCount_ = 0;
};

}  // namespace tallowin::engine
