#include "app/SelectionSummary.h"

#include "engine/NumberText.h"

namespace tallowin::app {

std::string selectionSummary(const host::Worksheet& sheet) {
  const host::SheetView& view = sheet.view();
  const bool oneCell = view.selection.size() == 1 && view.selection.front().top == view.selection.front().bottom &&
                       view.selection.front().left == view.selection.front().right;
  if (view.selection.empty() || oneCell) return {};
  const engine::Sheet& cells = sheet.engine();
  long count = 0, numbers = 0;
  double sum = 0;
  for (const engine::Area& area : view.selection) {
    cells.forEachCell(area, [&](engine::CellPos pos, const auto&) {
      const engine::Value value = cells.value(pos);
      if (value.isEmpty()) return;
      ++count;
      if (!value.isNumber()) return;
      ++numbers;
      sum += value.asNumber();
    });
  }
  if (count == 0) return {};
  if (numbers == 0) return "计数=" + std::to_string(count);
  return "平均值=" + engine::numberToText(sum / static_cast<double>(numbers)) + "  计数=" + std::to_string(count) +
         "  求和=" + engine::numberToText(sum);
}

}  // namespace tallowin::app
