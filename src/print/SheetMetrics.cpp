#include "print/SheetMetrics.h"

#include "engine/Sheet.h"
#include "host/ColumnWidth.h"

namespace tallowin::print {

double EngineSheetMetrics::columnWidth(std::int32_t column) const {
  return sheet_.isColumnHidden(column) ? 0 : host::columnWidthPoints(sheet_.columnWidth(column));
}

double EngineSheetMetrics::rowHeight(std::int32_t row) const {
  return sheet_.isRowHidden(row) ? 0 : sheet_.rowHeight(row);
}

}  // namespace tallowin::print
