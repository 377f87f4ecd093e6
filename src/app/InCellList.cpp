#include "app/InCellList.h"

#include <algorithm>

#include "engine/Coercion.h"
#include "host/Constants.h"
#include "host/Range.h"
#include "host/Validation.h"
#include "host/Variant.h"

namespace tallowin::app {
namespace {

std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    std::string entry = text.substr(start, comma - start);
    const auto first = entry.find_first_not_of(' ');
    if (first != std::string::npos) entries.push_back(entry.substr(first, entry.find_last_not_of(' ') + 1 - first));
    start = comma + 1;
  }
  return entries;
}

}  // namespace

std::vector<std::string> inCellListEntries(host::Worksheet& sheet, engine::CellPos pos) {
  const host::ValidationRule* rule = std::as_const(sheet.validations()).ruleAt(pos);
  if (!rule || rule->type != host::xlValidateList || !rule->formula1.given()) return {};
  if (!rule->formula1.isFormula()) return splitList(rule->formula1.text);
  // "=$B$3:$B$9": the cells' texts, as the spreadsheet lists them; a
  // reference this sheet cannot read offers nothing.
  std::vector<std::string> entries;
  try {
    const host::Range cells = sheet.Range(rule->formula1.text.substr(1));
    for (int r = 1; r <= cells.RowsCount(); ++r) {
      const host::Variant value = cells.Cells(r, 1).Value();
      if (value.isError() || value.isEmpty()) continue;
      entries.push_back(std::get<std::string>(engine::toText(value)));
    }
  } catch (const std::exception&) {
    return {};
  }
  return entries;
}

std::optional<QRectF> inCellListArrow(const SheetGeometry& geometry, engine::CellPos pos) {
  const auto cell = geometry.cellRect(pos);
  if (!cell || !geometry.showsWhole(pos)) return std::nullopt;
  const double side = std::min(cell->height(), 18.0);
  return QRectF(cell->right() + 1, cell->bottom() - side, side, side);
}

}  // namespace tallowin::app
