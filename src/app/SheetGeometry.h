#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QRectF>
#include <QSizeF>

#include "engine/Grid.h"
#include "host/Shapes.h"
#include "host/Worksheet.h"

namespace tallowin::app {

// The rows (or columns) a view shows along one side: the frozen ones first,
// then the scrolled ones from the view's scroll position, hidden ones left
// out, until the side is full. edges[i] .. edges[i + 1] is the i-th one in
// pixels from the widget's edge, after the heading.
struct ViewAxis {
  std::vector<std::int32_t> indices;
  std::vector<double> edges;
  std::size_t frozenCount = 0;

  // The index shown at a pixel position, or nothing (the heading, past the end).
  std::optional<std::int32_t> at(double pixel) const;
  // Where an index is shown, or nothing when it is not.
  std::optional<std::pair<double, double>> span(std::int32_t index) const;
  double frozenEnd() const { return edges[frozenCount]; }
};

// Pixels the headings take: the row numbers' column and the column letters' row.
inline constexpr double kRowHeadingWidth = 44;
inline constexpr double kColumnHeadingHeight = 22;

// The row numbers' column, widened as the spreadsheet widens it when the
// numbers shown grow longer than it holds (row 1,048,576 has seven digits):
// at least kRowHeadingWidth, and room for `lastRow`'s digits in the
// headings' 12-pixel font.
double rowHeadingWidthFor(std::int32_t lastRow);

// Where a sheet's cells lie in a view of the given size: column widths and
// row heights as the sheet keeps them, at `pixelsPerPoint`, frozen panes as
// the sheet's window keeps them.
class SheetGeometry {
 public:
  SheetGeometry(const host::Worksheet& sheet, QSizeF viewSize, double pixelsPerPoint);

  const ViewAxis& rows() const { return rows_; }
  const ViewAxis& columns() const { return columns_; }
  double pixelsPerPoint() const { return pixelsPerPoint_; }
  QSizeF viewSize() const { return size_; }
  // Where the cells begin on the left: the width of the row numbers shown.
  double rowHeadingWidth() const { return rowHeadingWidth_; }

  std::optional<engine::CellPos> cellAt(double x, double y) const;
  // The cell's rectangle, clipped to nothing when it is not shown.
  std::optional<QRectF> cellRect(engine::CellPos pos) const;
  // The rectangle an area covers of what is shown (its visible part).
  std::optional<QRectF> areaRect(const engine::Area& area) const;
  // True when the cell is shown whole (not cut off at the right or bottom).
  bool showsWhole(engine::CellPos pos) const;
  // Where a drawing object lies, placed by its top left corner (in sheet
  // points from A1's corner); one the view has scrolled partly past lies
  // partly under the frozen panes or the headings (the painter clips it);
  // nothing when none of it is in the scrolled part or its corner lies
  // beyond the view.
  std::optional<QRectF> shapeRect(const host::ShapeBounds& bounds) const;
  // The part of it the view shows: cut off at the frozen panes it scrolls under.
  std::optional<QRectF> shapeShown(const host::ShapeBounds& bounds) const;

 private:
  const host::Worksheet* sheet_;
  double pixelsPerPoint_;
  QSizeF size_;
  ViewAxis rows_;
  double rowHeadingWidth_ = kRowHeadingWidth;
  ViewAxis columns_;
};

// A point of a sheet, in points from A1's corner: the cell it falls in and
// how far into that cell.
struct SheetPoint {
  engine::CellPos cell;
  double dx = 0;
  double dy = 0;
};
SheetPoint pointOnSheet(const engine::Sheet& sheet, double left, double top);

// The next row (or column) that is not hidden from `from` in steps of
// `step` (+1 or -1), within the grid; `from` itself when there is none.
std::int32_t nextVisibleRow(const engine::Sheet& sheet, std::int32_t from, int step);
std::int32_t nextVisibleColumn(const engine::Sheet& sheet, std::int32_t from, int step);

// The scroll position that shows `pos` in a view of `viewSize`, moved as
// little as possible from the present one; cells in frozen panes need none.
engine::CellPos scrollToShow(const host::Worksheet& sheet, engine::CellPos pos, QSizeF viewSize, double pixelsPerPoint);

}  // namespace tallowin::app
