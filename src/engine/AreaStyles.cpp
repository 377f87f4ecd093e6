#include "engine/AreaStyles.h"

#include <algorithm>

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
  for (std::int32_t c = area.left; c <= area.right; ++c) {
    const auto column = before_.begin() + static_cast<std::ptrdiff_t>(index({area.top, c}));
    if (!rowsFormatted) {
      std::fill(column, column + static_cast<std::ptrdiff_t>(rows_),
                columnStyles_[static_cast<std::size_t>(c - area.left)]);
      continue;
    }
    for (std::int32_t r = area.top; r <= area.bottom; ++r) before_[index({r, c})] = inherited({r, c});
  }
  sheet.forEachCell(area, [this](CellPos pos, const Cell& cell) {
    before_[index(pos)] = cell.style;
    stored_[index(pos)] = 1;
  });
  after_ = before_;
}

StyleId AreaStyles::inherited(CellPos pos) const {
  const StyleId row = rowStyles_[static_cast<std::size_t>(pos.row - area_.top)];
  return row != kDefaultStyle ? row : columnStyles_[static_cast<std::size_t>(pos.col - area_.left)];
}

void AreaStyles::write(Sheet& sheet) const {
  CellStore& store = sheet.store();
  bool anyRedundant = false;
  store.forEach(area_, [&](CellPos pos, Cell& cell) {
    cell.style = after_[index(pos)];
    if (!cell.hasContent() && cell.style == inherited(pos)) anyRedundant = true;
  });
  // Cells not stored yet, in row order within each column so most are added
  // at the end of their column.
  for (std::int32_t c = area_.left; c <= area_.right; ++c)
    for (std::int32_t r = area_.top; r <= area_.bottom; ++r) {
      const std::size_t i = index({r, c});
      if (!stored_[i] && after_[i] != before_[i]) store.obtain({r, c}).style = after_[i];
    }
  if (!anyRedundant) return;
  store.filter(area_, [&](CellPos pos, Cell& cell) { return cell.hasContent() || cell.style != inherited(pos); });
}

}  // namespace tallowin::engine
