#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tallowin::engine {

// The grid of the workbook file format: 1,048,576 rows by 16,384 columns,
// both counted from 1.
inline constexpr std::int32_t kMaxRows = 1'048'576;
inline constexpr std::int32_t kMaxCols = 16'384;

struct CellPos {
  std::int32_t row = 1;
  std::int32_t col = 1;
  bool operator==(const CellPos&) const = default;
  auto operator<=>(const CellPos&) const = default;
};

inline bool isValidRow(std::int64_t row) { return row >= 1 && row <= kMaxRows; }
inline bool isValidCol(std::int64_t col) { return col >= 1 && col <= kMaxCols; }
inline bool isValidPos(CellPos pos) { return isValidRow(pos.row) && isValidCol(pos.col); }

// A rectangle of cells, bounds inclusive. A whole row spans columns 1..kMaxCols,
// a whole column rows 1..kMaxRows.
struct Area {
  std::int32_t top = 1;
  std::int32_t left = 1;
  std::int32_t bottom = 1;
  std::int32_t right = 1;

  static Area cell(CellPos p) { return {p.row, p.col, p.row, p.col}; }
  static Area rows(std::int32_t first, std::int32_t last) { return {first, 1, last, kMaxCols}; }
  static Area columns(std::int32_t first, std::int32_t last) { return {1, first, kMaxRows, last}; }

  std::int64_t rowCount() const { return std::int64_t{bottom} - top + 1; }
  std::int64_t colCount() const { return std::int64_t{right} - left + 1; }
  std::int64_t cellCount() const { return rowCount() * colCount(); }
  bool isSingleCell() const { return top == bottom && left == right; }
  bool isWholeRows() const { return left == 1 && right == kMaxCols; }
  bool isWholeColumns() const { return top == 1 && bottom == kMaxRows; }
  bool contains(CellPos p) const { return p.row >= top && p.row <= bottom && p.col >= left && p.col <= right; }
  bool contains(const Area& a) const {
    return a.top >= top && a.bottom <= bottom && a.left >= left && a.right <= right;
  }
  CellPos topLeft() const { return {top, left}; }
  bool operator==(const Area&) const = default;
};

inline bool isValidArea(const Area& a) {
  return isValidRow(a.top) && isValidRow(a.bottom) && isValidCol(a.left) && isValidCol(a.right) && a.top <= a.bottom &&
         a.left <= a.right;
}

// The smallest area holding both.
inline Area boundingArea(const Area& a, const Area& b) {
  return {std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom), std::max(a.right, b.right)};
}

inline std::optional<Area> intersect(const Area& a, const Area& b) {
  Area r{std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom), std::min(a.right, b.right)};
  if (r.top > r.bottom || r.left > r.right) return std::nullopt;
  return r;
}

// The column's letters as the spreadsheet writes them: 1 -> "A", 27 -> "AA".
std::string columnName(std::int32_t col);
// The column number of letters ("ab" or "AB" -> 28); nullopt when not letters
// or beyond the grid.
std::optional<std::int32_t> columnNumber(std::string_view letters);
// A cell's name in A1 form and nothing else, letters then the row ("C3",
// "ab12"): no "$", no sheet, within the grid; nullopt otherwise. The plain
// form a file names its cells in, read without the formula parser's cost.
std::optional<CellPos> parseCellName(std::string_view text);

}  // namespace tallowin::engine
