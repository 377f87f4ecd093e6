#include "app/KeyMoves.h"

#include <optional>

namespace tallowin::app {
namespace {

bool hasContents(const engine::Sheet& sheet, engine::CellPos pos) {
  return sheet.hasFormula(pos) || !sheet.value(pos).isEmpty();
}

// The smallest area holding every cell with contents (a format alone, which
// the prepared sheets give whole columns, does not count).
std::optional<engine::Area> contentArea(const engine::Sheet& sheet) {
  const std::optional<engine::Area> stored = sheet.usedArea();
  if (!stored) return std::nullopt;
  std::optional<engine::Area> found;
  sheet.forEachCell(*stored, [&](engine::CellPos pos, const engine::Cell& cell) {
    if (!cell.hasContent()) return;
    found = found ? engine::boundingArea(*found, engine::Area::cell(pos)) : engine::Area::cell(pos);
  });
  return found;
}

// The cell one step on, or nullopt at the sheet's edge.
std::optional<engine::CellPos> stepped(engine::CellPos pos, int rowStep, int columnStep) {
  pos.row += rowStep;
  pos.col += columnStep;
  if (!engine::isValidRow(pos.row) || !engine::isValidCol(pos.col)) return std::nullopt;
  return pos;
}

}  // namespace

engine::CellPos dataEdge(const engine::Sheet& sheet, engine::CellPos from, int rowStep, int columnStep) {
  const std::optional<engine::CellPos> next = stepped(from, rowStep, columnStep);
  if (!next) return from;
  // Beyond the cells in use there is nothing to find: the edge of the sheet.
  const std::optional<engine::Area> used = contentArea(sheet);
  const auto beyondUse = [&](engine::CellPos pos) {
    return !used || (rowStep > 0 && pos.row > used->bottom) || (rowStep < 0 && pos.row < used->top) ||
           (columnStep > 0 && pos.col > used->right) || (columnStep < 0 && pos.col < used->left);
  };
  const auto edge = [&] {
    return engine::CellPos{rowStep > 0   ? engine::kMaxRows
                           : rowStep < 0 ? 1
                                         : from.row,
                           columnStep > 0   ? engine::kMaxCols
                           : columnStep < 0 ? 1
                                            : from.col};
  };
  if (hasContents(sheet, from) && hasContents(sheet, *next)) {
    engine::CellPos at = *next;
    for (auto ahead = stepped(at, rowStep, columnStep); ahead && hasContents(sheet, *ahead);
         ahead = stepped(at, rowStep, columnStep))
      at = *ahead;
    return at;
  }
  for (std::optional<engine::CellPos> at = next; at; at = stepped(*at, rowStep, columnStep)) {
    if (beyondUse(*at)) return edge();
    if (hasContents(sheet, *at)) return *at;
  }
  return edge();
}

engine::CellPos rowEnd(const engine::Sheet& sheet, engine::CellPos from) {
  const std::optional<engine::Area> used = contentArea(sheet);
  if (used)
    for (std::int32_t col = used->right; col >= used->left; --col)
      if (hasContents(sheet, {from.row, col})) return {from.row, col};
  return {from.row, 1};
}

engine::CellPos lastUsedCell(const engine::Sheet& sheet) {
  const std::optional<engine::Area> used = contentArea(sheet);
  return used ? engine::CellPos{used->bottom, used->right} : engine::CellPos{1, 1};
}

}  // namespace tallowin::app
