#include "engine/AreaStyles.h"

#include <algorithm>
#include <span>

#include "engine/Error.h"
#include "engine/Sheet.h"

namespace tallowin::engine {
namespace {

// Formatting an area cell by cell keeps its styles in memory; beyond this the
// caller must format whole rows or columns instead.
constexpr std::int64_t kMaxAreaCells = 4'194'304;

}  // namespace

AreaStyles::AreaStyles(const Sheet& sheet, const Area& area)
    : area_(area), rows_(static_cast<std::size_t>(area.rowCount())) {
  checkArea(area);
  if (area.cellCount() > kMaxAreaCells) throw EngineError(ErrorKind::TooLarge, "要设置格式的区域太大");
  rowStyles_.assign(rows_, kDefaultStyle);
  for (auto it = sheet.rowInfo().lower_bound(area.top); it != sheet.rowInfo().end() && it->first <= area.bottom; ++it)
    rowStyles_[static_cast<std::size_t>(it->first - area.top)] = it->second.style;
  columnStyles_.assign(static_cast<std::size_t>(area.colCount()), kDefaultStyle);
  for (auto it = sheet.columnInfo().lower_bound(area.left); it != sheet.columnInfo().end() && it->first <= area.right;
       ++it)
    columnStyles_[static_cast<std::size_t>(it->first - area.left)] = it->second.style;

  const std::size_t cells = static_cast<std::size_t>(area.cellCount());
  before_.resize(cells);
  stored_.assign(cells, 0);
  const bool rowsFormatted =
      std::any_of(rowStyles_.begin(), rowStyles_.end(), [](StyleId style) { return style != kDefaultStyle; });
  const CellStore::Columns& columns = sheet.store().columns();
  auto column = columns.lower_bound(area.left);
  for (std::int32_t c = area.left; c <= area.right; ++c) {
    const std::size_t base = index({area.top, c});
    StyleId* styles = before_.data() + base;
    std::uint8_t* stored = stored_.data() + base;
    while (column != columns.end() && column->first < c) ++column;
    std::span<const CellColumn::Entry> cellsHere;
    if (column != columns.end() && column->first == c) {
      const CellColumn& inColumn = column->second;
      const auto from = inColumn.lower_bound(area.top) - inColumn.begin();
      const auto to = inColumn.upper_bound(area.bottom) - inColumn.begin();
      cellsHere =
          std::span(inColumn.entries()).subspan(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
    }
    const std::size_t count = cellsHere.size();
    // A column stored in every row of the area (a table formatted before)
    // is read straight through; others start from what their rows inherit.
    if (count < rows_) {
      if (rowsFormatted)
        for (std::size_t i = 0; i < rows_; ++i) styles[i] = inherited({area.top + static_cast<std::int32_t>(i), c});
      else
        std::fill(styles, styles + rows_, columnStyles_[static_cast<std::size_t>(c - area.left)]);
    }
    for (const auto& [row, cell] : cellsHere) {
      const auto i = static_cast<std::size_t>(row - area.top);
      styles[i] = cell.style;
      stored[i] = 1;
    }
    storedCount_ += count;
  }
  after_ = before_;
}

StyleId AreaStyles::inherited(CellPos pos) const {
  const StyleId row = rowStyles_[static_cast<std::size_t>(pos.row - area_.top)];
  return row != kDefaultStyle ? row : columnStyles_[static_cast<std::size_t>(pos.col - area_.left)];
}

void AreaStyles::write(Sheet& sheet) const {
  CellStore& store = sheet.store();
  bool anyRedundant = false;
  for (auto column = store.columns().lower_bound(area_.left);
       column != store.columns().end() && column->first <= area_.right; ++column) {
    const std::size_t base = index({area_.top, column->first});
    const StyleId* styles = after_.data() + base;
    // A column the change left as it was keeps its cells as they are.
    if (std::equal(styles, styles + rows_, before_.data() + base)) continue;
    CellColumn& cells = column->second;
    for (auto cell = cells.lower_bound(area_.top); cell != cells.end() && cell->first <= area_.bottom; ++cell) {
      cell->second.style = styles[cell->first - area_.top];
      if (!cell->second.hasContent() && cell->second.style == inherited({cell->first, column->first}))
        anyRedundant = true;
    }
  }
  // Cells not stored yet, in row order within each column so most are added
  // at the end of their column.
  if (storedCount_ < before_.size())
    for (std::int32_t c = area_.left; c <= area_.right; ++c)
      for (std::int32_t r = area_.top; r <= area_.bottom; ++r) {
        const std::size_t i = index({r, c});
        if (!stored_[i] && after_[i] != before_[i]) store.obtain({r, c}).style = after_[i];
      }
  if (!anyRedundant) return;
  store.filter(area_, [&](CellPos pos, Cell& cell) { return cell.hasContent() || cell.style != inherited(pos); });
}

}  // namespace tallowin::engine
