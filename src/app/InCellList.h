#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QRectF>

#include "app/SheetGeometry.h"

namespace tallowin::app {

// The entries a cell's list rule offers (a validation of type list), in
// order; empty when the cell has no list rule. The list is written in the
// rule ("试卷分,折算分,标准分") or is a range of cells.
std::vector<std::string> inCellListEntries(host::Worksheet& sheet, engine::CellPos pos);

// Where the list's arrow button is drawn: beside the active cell's right
// edge, as high as the row; nothing when the cell is not shown whole.
std::optional<QRectF> inCellListArrow(const SheetGeometry& geometry, engine::CellPos pos);

}  // namespace tallowin::app
