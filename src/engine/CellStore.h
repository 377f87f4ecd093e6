#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "engine/Expr.h"
#include "engine/Format.h"
#include "engine/Grid.h"
#include "engine/Value.h"

namespace tallowin::engine {

struct Cell {
  Value value;      // the constant, or the formula's last result
  ExprPtr formula;  // set for a formula cell; shared between cells
  StyleId style = kDefaultStyle;
  std::uint64_t evaluatedAt = 0;  // workbook generation of `value`, formula cells only
  bool evaluating = false;        // set while the formula is being computed (finds cycles)
  bool pending = false;           // waiting for a deeper cell of a long chain (Evaluator)

  bool hasContent() const { return formula != nullptr || !value.isEmpty(); }
  bool isBare() const { return !hasContent() && style == kDefaultStyle; }
};

// The sparse grid of one sheet: only cells with content or a format of their
// own are stored, column by column. Every walk over an area costs the cells
// stored inside it (and the columns in use), never the size of the area, so
// clearing "A3:IV999" or a whole column is as cheap as the cells it holds.
// Columns are the outer level because the marks live in columns: a column's
// cells come out in row order, and inserting a column re-keys only columns.
class CellStore {
 public:
  using Column = std::map<std::int32_t, Cell>;
  using Columns = std::map<std::int32_t, Column>;

  const Cell* find(CellPos pos) const;
  Cell* find(CellPos pos);
  Cell& obtain(CellPos pos);  // creates a bare cell when there is none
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

  // Removes every stored cell of `area` for which keep(CellPos, Cell&)
  // returns false; keep may change the cell first.
  template <class Keep>
  void filter(const Area& area, Keep&& keep) {
    for (auto col = columns_.lower_bound(area.left); col != columns_.end() && col->first <= area.right;) {
      Column& cells = col->second;
      for (auto cell = cells.lower_bound(area.top); cell != cells.end() && cell->first <= area.bottom;) {
        if (keep(CellPos{cell->first, col->first}, cell->second))
          ++cell;
        else
          cell = cells.erase(cell);
      }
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
