#include "files/xlsx/ShapeAnchor.h"

#include <algorithm>
#include <cmath>

#include "engine/Grid.h"
#include "files/xlsx/XmlReader.h"
#include "files/xlsx/XmlText.h"
#include "host/ColumnWidth.h"

namespace tallowin::files::xlsx {
namespace {

double columnPoints(host::Worksheet& sheet, std::int32_t col) {
  return host::columnWidthPoints(sheet.Columns(col).ColumnWidth());
}

double rowPoints(host::Worksheet& sheet, std::int32_t row) { return sheet.Rows(row).RowHeight(); }

std::int64_t emu(double points) { return std::llround(points * static_cast<double>(kEmuPerPoint)); }

// The cell (from 0) that holds the point `position` along one direction,
// and the offset into it; a position past the grid stays in its last cell.
template <class Size>
void locate(double position, std::int32_t last, Size size, std::int32_t& cell, std::int64_t& offset) {
  double start = 0;
  for (std::int32_t i = 1; i <= last; ++i) {
    const double points = size(i);
    if (position < start + points || i == last) {
      cell = i - 1;
      offset = emu(position - start);
      return;
    }
    start += points;
  }
}

template <class Size>
double position(std::int32_t cell, std::int64_t offset, std::int32_t last, Size size) {
  double start = 0;
  for (std::int32_t i = 1; i <= cell && i < last; ++i) start += size(i);
  return start + static_cast<double>(offset) / static_cast<double>(kEmuPerPoint);
}

}  // namespace

CellAnchor anchorOf(host::Worksheet& sheet, const host::ShapeBounds& bounds) {
  const auto columns = [&](std::int32_t c) { return columnPoints(sheet, c); };
  const auto rows = [&](std::int32_t r) { return rowPoints(sheet, r); };
  CellAnchor anchor;
  locate(bounds.left, engine::kMaxCols, columns, anchor.from.col, anchor.from.colOffset);
  locate(bounds.top, engine::kMaxRows, rows, anchor.from.row, anchor.from.rowOffset);
  locate(bounds.left + bounds.width, engine::kMaxCols, columns, anchor.to.col, anchor.to.colOffset);
  locate(bounds.top + bounds.height, engine::kMaxRows, rows, anchor.to.row, anchor.to.rowOffset);
  return anchor;
}

host::ShapeBounds boundsOf(host::Worksheet& sheet, const CellAnchor& anchor) {
  const auto columns = [&](std::int32_t c) { return columnPoints(sheet, c); };
  const auto rows = [&](std::int32_t r) { return rowPoints(sheet, r); };
  const double left = position(anchor.from.col, anchor.from.colOffset, engine::kMaxCols, columns);
  const double top = position(anchor.from.row, anchor.from.rowOffset, engine::kMaxRows, rows);
  const double right = position(anchor.to.col, anchor.to.colOffset, engine::kMaxCols, columns);
  const double bottom = position(anchor.to.row, anchor.to.rowOffset, engine::kMaxRows, rows);
  return host::ShapeBounds{left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
}

CellCorner readCorner(const pugi::xml_node& node) {
  const auto number = [&](std::string_view name, std::int64_t last) {
    return std::clamp<std::int64_t>(parseXmlInt(elementText(child(node, name))).value_or(0), 0, last);
  };
  CellCorner corner;
  corner.col = static_cast<std::int32_t>(number("col", kMaxAnchorCol));
  corner.row = static_cast<std::int32_t>(number("row", kMaxAnchorRow));
  corner.colOffset = number("colOff", kMaxAnchorOffset);
  corner.rowOffset = number("rowOff", kMaxAnchorOffset);
  return corner;
}

void writeCorner(XmlWriter& xml, std::string_view element, const CellCorner& corner) {
  xml.start(element);
  xml.element("xdr:col", std::to_string(corner.col));
  xml.element("xdr:colOff", std::to_string(corner.colOffset));
  xml.element("xdr:row", std::to_string(corner.row));
  xml.element("xdr:rowOff", std::to_string(corner.rowOffset));
  xml.end();
}

}  // namespace tallowin::files::xlsx
