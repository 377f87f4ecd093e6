#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Expr.h"
#include "engine/Format.h"
#include "engine/Grid.h"
#include "engine/Value.h"

namespace tallowin::engine {

struct Cell {
  Value value;                    // the constant, or the formula's last result
  ExprPtr formula;                // set for a formula cell; shared between cells
  std::uint64_t evaluatedAt = 0;  // workbook generation of `value`, formula cells only
  StyleId style = kDefaultStyle;
  bool evaluating = false;  // set while the formula is being computed (finds cycles)
  bool pending = false;     // waiting for a deeper cell of a long chain (Evaluator)
  // `value` is the result the cell's file stored, shown until a cell it
  // reads changes (KeptResults); a write to the cell clears it.
  bool kept = false;

  bool hasContent() const { return formula != nullptr || !value.isEmpty(); }
  bool isBare() const { return !hasContent() && style == kDefaultStyle; }
};

// The stored cells of one column, sorted by row in one array: a lookup is a
// binary search, a walk down the column reads memory in order, and cells
// added in row order (loading a file, filling a column) are appended.
// Adding or removing a cell moves the cells below it and invalidates
// references to the column's cells; a reference stays good while no cell of
// its column is added or removed.
class CellColumn {
 public:
  using Entry = std::pair<std::int32_t, Cell>;  // row, cell
  using Entries = std::vector<Entry>;
  using iterator = Entries::iterator;
  using const_iterator = Entries::const_iterator;

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  auto rbegin() { return entries_.rbegin(); }
  auto rend() { return entries_.rend(); }
  auto rbegin() const { return entries_.rbegin(); }
  auto rend() const { return entries_.rend(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  iterator lower_bound(std::int32_t row) { return begin() + static_cast<std::ptrdiff_t>(lowerIndex(row)); }
  const_iterator lower_bound(std::int32_t row) const { return begin() + static_cast<std::ptrdiff_t>(lowerIndex(row)); }
  iterator upper_bound(std::int32_t row) { return std::upper_bound(begin(), end(), row, rowAfter); }
  const_iterator upper_bound(std::int32_t row) const { return std::upper_bound(begin(), end(), row, rowAfter); }
  iterator find(std::int32_t row) {
    auto it = lower_bound(row);
    return it != end() && it->first == row ? it : end();
  }
  const_iterator find(std::int32_t row) const {
    auto it = lower_bound(row);
    return it != end() && it->first == row ? it : end();
  }

  // The cell of `row`, added bare when there is none.
  Cell& obtain(std::int32_t row) {
    bool added = false;
    return obtain(row, added);
  }
  // The same in one search, telling whether the cell was added.
  Cell& obtain(std::int32_t row, bool& added) {
    added = true;
    if (entries_.empty() || entries_.back().first < row) return entries_.emplace_back(row, Cell{}).second;
    auto it = lower_bound(row);
    if (it != end() && it->first == row) {
      added = false;
      return it->second;
    }
    return entries_.emplace(it, row, Cell{})->second;
  }
  iterator erase(iterator it) { return entries_.erase(it); }
  iterator erase(iterator first, iterator last) { return entries_.erase(first, last); }
  void reserve(std::size_t n) { entries_.reserve(n); }
  // Gives back room reserved ahead when most of it went unused.
  void releaseSpareRoom() {
    if (entries_.capacity() > 2 * entries_.size() + 8) entries_.shrink_to_fit();
  }

  // The cells themselves, for edits that move many at once (structure edits,
  // sorting): they may re-key or reorder them, and leave them sorted by row
  // without two of one row.
  Entries& entries() { return entries_; }
  const Entries& entries() const { return entries_; }

 private:
  static bool rowBefore(const Entry& entry, std::int32_t row) { return entry.first < row; }
  // A column of marks has a cell in every row of a block, so the cell of a
  // row is usually as far from the first cell as the rows are: that place is
  // tried before searching.
  std::size_t lowerIndex(std::int32_t row) const {
    if (!entries_.empty()) {
      const std::int64_t guess = std::int64_t{row} - entries_.front().first;
      if (guess >= 0 && guess < static_cast<std::int64_t>(entries_.size()) &&
          entries_[static_cast<std::size_t>(guess)].first == row)
        return static_cast<std::size_t>(guess);
    }
    return static_cast<std::size_t>(std::lower_bound(entries_.begin(), entries_.end(), row, rowBefore) -
                                    entries_.begin());
  }
  static bool rowAfter(std::int32_t row, const Entry& entry) { return row < entry.first; }
  Entries entries_;
};

// The sparse grid of one sheet: only cells with content or a format of their
// own are stored, column by column. Every walk over an area costs the cells
// stored inside it (and the columns in use), never the size of the area, so
// clearing "A3:IV999" or a whole column is as cheap as the cells it holds.
// Columns are the outer level because the marks live in columns: a column's
// cells come out in row order, and inserting a column re-keys only columns.
class CellStore {
 public:
  using Column = CellColumn;
  using Columns = std::map<std::int32_t, Column>;

  const Cell* find(CellPos pos) const;
  Cell* find(CellPos pos);
  Cell& obtain(CellPos pos);  // creates a bare cell when there is none
  Cell& obtain(CellPos pos, bool& added);
  void erase(CellPos pos);

  // Calls f(CellPos, Cell&) for each stored cell in `area`, column by column,
  // rows in order. f must not add or remove cells.
  template <class F>
  void forEach(const Area& area, F&& f) {
    for (auto col = columns_.lower_bound(area.left); col != columns_.end() && col->first <= area.right; ++col)
      for (auto cell = col->second.lower_bound(area.top); cell != col->second.end() && cell->first <= area.bottom;
           ++cell)
        f(CellPos{cell->first, col->first}, cell->second);
  }
  template <class F>
  void forEach(const Area& area, F&& f) const {
    for (auto col = columns_.lower_bound(area.left); col != columns_.end() && col->first <= area.right; ++col)
      for (auto cell = col->second.lower_bound(area.top); cell != col->second.end() && cell->first <= area.bottom;
           ++cell)
        f(CellPos{cell->first, col->first}, static_cast<const Cell&>(cell->second));
  }

  // Calls f(column number, const Column&) for each column in use from `left`
  // to `right`.
  template <class F>
  void forEachColumn(std::int32_t left, std::int32_t right, F&& f) const {
    for (auto col = columns_.lower_bound(left); col != columns_.end() && col->first <= right; ++col)
      f(col->first, static_cast<const Column&>(col->second));
  }

  // Removes every stored cell of `area` for which keep(CellPos, Cell&)
  // returns false; keep may change the cell first. Each column is compacted
  // once, so clearing many cells costs what the column holds.
  template <class Keep>
  void filter(const Area& area, Keep&& keep) {
    for (auto col = columns_.lower_bound(area.left); col != columns_.end() && col->first <= area.right;) {
      Column& cells = col->second;
      const auto first = cells.lower_bound(area.top);
      const auto last = cells.upper_bound(area.bottom);
      auto kept = first;
      for (auto cell = first; cell != last; ++cell) {
        if (!keep(CellPos{cell->first, col->first}, cell->second)) continue;
        if (kept != cell) *kept = std::move(*cell);
        ++kept;
      }
      cells.erase(kept, last);
      col = cells.empty() ? columns_.erase(col) : std::next(col);
    }
  }

  std::size_t size() const;
  bool empty() const { return columns_.empty(); }
  std::optional<Area> boundingArea() const;

  // Direct access for structure edits, which re-key whole columns and rows.
  Columns& columns() { return columns_; }
  const Columns& columns() const { return columns_; }

 private:
  Columns columns_;
};

}  // namespace tallowin::engine
