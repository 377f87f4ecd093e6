#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Value.h"

namespace tallowin::engine {

// A rectangle of values that lives in no cell: an array constant {1,2;3,4},
// or what an operator or a function gives inside an array argument
// ((B3:B50>B3)/COUNTIF(B3:B50,B3:B50) in SUMPRODUCT). Row-major, never empty.
// See docs/engine/arrays.md.
struct Array {
  std::int32_t rows = 1;
  std::int32_t cols = 1;
  std::vector<Value> values;  // rows * cols, row after row

  Array() : values(1) {}
  Array(std::int32_t rowCount, std::int32_t colCount)
      : rows(rowCount),
        cols(colCount),
        values(static_cast<std::size_t>(rowCount) * static_cast<std::size_t>(colCount)) {}

  std::size_t size() const { return values.size(); }
  Value& at(std::int32_t row, std::int32_t col) { return values[index(row, col)]; }
  const Value& at(std::int32_t row, std::int32_t col) const { return values[index(row, col)]; }

  // The element an operation of this shape with another reads at (row, col):
  // a single row or column is repeated along the other direction, as the
  // spreadsheet widens {1,2,3}+{10;20} to three columns by two rows; beyond
  // the array's size there is nothing (#N/A).
  const Value* broadcastAt(std::int32_t row, std::int32_t col) const {
    const std::int32_t r = rows == 1 ? 0 : row;
    const std::int32_t c = cols == 1 ? 0 : col;
    if (r >= rows || c >= cols) return nullptr;
    return &at(r, c);
  }

 private:
  std::size_t index(std::int32_t row, std::int32_t col) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(col);
  }
};

using ArrayPtr = std::shared_ptr<const Array>;

}  // namespace tallowin::engine
