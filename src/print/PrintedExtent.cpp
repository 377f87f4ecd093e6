#include "print/PrintedExtent.h"

#include <algorithm>

namespace tallowin::print {
namespace {

bool hasBorder(const engine::CellFormat& format) {
  return std::any_of(format.borders.begin(), format.borders.end(),
                     [](const engine::Border& b) { return b.style != engine::LineStyle::None; });
}

}  // namespace

std::optional<engine::Area> printedExtent(const engine::Sheet& sheet, const engine::Area& area) {
  std::optional<engine::Area> extent;
  sheet.forEachCell(area, [&](engine::CellPos pos, const engine::Cell& cell) {
    if (!cell.hasContent()) return;
    if (!extent) extent = engine::Area{area.top, area.left, pos.row, pos.col};
    extent->bottom = std::max(extent->bottom, pos.row);
    extent->right = std::max(extent->right, pos.col);
  });
  if (!extent) return std::nullopt;
  const engine::Area columns{area.top, area.left, area.bottom, extent->right};
  sheet.forEachCell(columns, [&](engine::CellPos pos, const engine::Cell&) {
    if (pos.row > extent->bottom && hasBorder(sheet.formatAt(pos))) extent->bottom = pos.row;
  });
  return extent;
}

}  // namespace tallowin::print
