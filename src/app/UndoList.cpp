#include "app/UndoList.h"

#include <algorithm>

#include "host/UserActions.h"

namespace tallowin::app {
namespace {

// The part of `area` that can hold anything: a whole column cleared is
// remembered as far as the sheet is used.
std::optional<engine::Area> remembered(const host::Worksheet& sheet, const engine::Area& area) {
  if (area.cellCount() <= UndoList::kMaxCells) return area;
  const std::optional<engine::Area> used = sheet.engine().usedArea();
  if (!used) return std::nullopt;
  const engine::Area clipped{std::max(area.top, used->top), std::max(area.left, used->left),
                             std::min(area.bottom, used->bottom), std::min(area.right, used->right)};
  if (clipped.top > clipped.bottom || clipped.left > clipped.right) return std::nullopt;
  return clipped;
}

}  // namespace

std::vector<CellSnapshot> snapshotCells(const host::Worksheet& sheet, const std::vector<engine::Area>& areas) {
  const engine::Sheet& cells = sheet.engine();
  std::vector<CellSnapshot> shots;
  for (const engine::Area& area : areas)
    for (std::int32_t r = area.top; r <= area.bottom; ++r)
      for (std::int32_t c = area.left; c <= area.right; ++c) {
        const engine::CellPos pos{r, c};
        CellSnapshot shot{pos, cells.formulaText(pos, engine::Notation::A1), {}, cells.styleAt(pos)};
        if (!shot.formula) shot.value = cells.value(pos);
        shots.push_back(std::move(shot));
      }
  return shots;
}

void restoreCells(host::Worksheet& sheet, const std::vector<CellSnapshot>& cells) {
  for (const CellSnapshot& cell : cells) {
    const host::Range range(sheet, engine::Area::cell(cell.pos));
    if (cell.formula)
      range.Formula(*cell.formula);
    else if (cell.value.isEmpty())
      range.ClearContents();
    else
      range.StoreValue(cell.value);
    if (sheet.engine().styleAt(cell.pos) != cell.style) sheet.engine().setStyle(cell.pos, cell.style);
  }
}

void UndoList::record(host::Worksheet& sheet, const std::vector<engine::Area>& areas,
                      const std::function<void()>& change) {
  std::vector<engine::Area> kept;
  std::int64_t count = 0;
  for (const engine::Area& area : areas)
    if (const std::optional<engine::Area> part = remembered(sheet, area)) {
      kept.push_back(*part);
      count += part->cellCount();
    }
  if (count > kMaxCells) {
    clear();
    return change();
  }
  std::vector<CellSnapshot> before = snapshotCells(sheet, kept);
  auto remember = [&] {
    std::vector<CellSnapshot> after = snapshotCells(sheet, kept);
    if (after == before) return;
    done_.push_back({sheet.Name(), kept, std::move(before), std::move(after)});
    undone_.clear();
  };
  try {
    change();
  } catch (...) {
    remember();
    throw;
  }
  remember();
}

bool UndoList::undo(host::Workbook& book) { return replay(book, done_, undone_, true); }
bool UndoList::redo(host::Workbook& book) { return replay(book, undone_, done_, false); }

void UndoList::clear() {
  done_.clear();
  undone_.clear();
}

bool UndoList::replay(host::Workbook& book, std::vector<Step>& from, std::vector<Step>& to, bool backwards) {
  if (from.empty()) return false;
  Step step = std::move(from.back());
  from.pop_back();
  host::Worksheet* sheet = book.Worksheets().find(step.sheet);
  const std::vector<CellSnapshot>& expect = backwards ? step.after : step.before;
  const std::vector<CellSnapshot>& write = backwards ? step.before : step.after;
  if (!sheet || snapshotCells(*sheet, step.areas) != expect) {
    clear();
    return false;
  }
  if (!sheet->isActive()) sheet->Activate();
  const std::vector<engine::Area> areas = step.areas;
  const std::vector<CellSnapshot> cells = write;
  to.push_back(std::move(step));
  restoreCells(*sheet, cells);
  // The cells taken back are shown selected, as the spreadsheet shows them.
  host::UserActions(book.Application()).select(*sheet, areas, areas.front().topLeft());
  return true;
}

}  // namespace tallowin::app
