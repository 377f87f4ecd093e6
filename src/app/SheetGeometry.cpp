#include "app/SheetGeometry.h"

#include <algorithm>

#include "print/SheetMetrics.h"

namespace tallowin::app {
namespace {

// One side of the view: `size(i)` in points, 0 for a hidden one.
template <class Size>
ViewAxis layAxis(std::int32_t frozenBefore, std::int32_t scrollFrom, std::int32_t last, double start, double end,
                 double pixelsPerPoint, Size size) {
  ViewAxis axis;
  axis.edges.push_back(start);
  auto add = [&](std::int32_t i) {
    const double points = size(i);
    if (points <= 0) return;
    axis.indices.push_back(i);
    axis.edges.push_back(axis.edges.back() + points * pixelsPerPoint);
  };
  for (std::int32_t i = 1; i < frozenBefore && axis.edges.back() < end; ++i) add(i);
  axis.frozenCount = axis.indices.size();
  for (std::int32_t i = std::max(scrollFrom, frozenBefore); i <= last && axis.edges.back() < end; ++i) add(i);
  return axis;
}

// A digit of the headings' font, and the margin around the number.
constexpr double kHeadingDigitWidth = 7;
constexpr double kHeadingNumberMargin = 8;

}  // namespace

double rowHeadingWidthFor(std::int32_t lastRow) {
  int digits = 1;
  for (std::int32_t n = lastRow; n >= 10; n /= 10) ++digits;
  return std::max(kRowHeadingWidth, digits * kHeadingDigitWidth + kHeadingNumberMargin);
}

std::optional<std::int32_t> ViewAxis::at(double pixel) const {
  if (indices.empty() || pixel < edges.front() || pixel >= edges.back()) return std::nullopt;
  const auto after = std::upper_bound(edges.begin(), edges.end(), pixel);
  return indices[static_cast<std::size_t>(after - edges.begin()) - 1];
}

std::optional<std::pair<double, double>> ViewAxis::span(std::int32_t index) const {
  const auto found = std::find(indices.begin(), indices.end(), index);
  if (found == indices.end()) return std::nullopt;
  const auto i = static_cast<std::size_t>(found - indices.begin());
  return std::pair{edges[i], edges[i + 1]};
}

SheetGeometry::SheetGeometry(const host::Worksheet& sheet, QSizeF viewSize, double pixelsPerPoint)
    : sheet_(&sheet), pixelsPerPoint_(pixelsPerPoint), size_(viewSize) {
  const print::EngineSheetMetrics metrics(sheet.engine());
  const host::SheetView& view = sheet.view();
  const engine::CellPos frozen = view.frozenAt.value_or(engine::CellPos{1, 1});
  rows_ = layAxis(frozen.row, view.scrollTopLeft.row, engine::kMaxRows, kColumnHeadingHeight, viewSize.height(),
                  pixelsPerPoint, [&](std::int32_t r) { return metrics.rowHeight(r); });
  rowHeadingWidth_ = rowHeadingWidthFor(rows_.indices.empty() ? 1 : rows_.indices.back());
  columns_ = layAxis(frozen.col, view.scrollTopLeft.col, engine::kMaxCols, rowHeadingWidth_, viewSize.width(),
                     pixelsPerPoint, [&](std::int32_t c) { return metrics.columnWidth(c); });
}

std::optional<engine::CellPos> SheetGeometry::cellAt(double x, double y) const {
  const auto row = rows_.at(y);
  const auto column = columns_.at(x);
  if (!row || !column) return std::nullopt;
  return engine::CellPos{*row, *column};
}

std::optional<QRectF> SheetGeometry::cellRect(engine::CellPos pos) const {
  const auto y = rows_.span(pos.row);
  const auto x = columns_.span(pos.col);
  if (!x || !y) return std::nullopt;
  return QRectF(QPointF(x->first, y->first), QPointF(x->second, y->second));
}

std::optional<QRectF> SheetGeometry::areaRect(const engine::Area& area) const {
  // The first and last shown row and column inside the area.
  auto shownWithin = [](const ViewAxis& axis, std::int32_t first,
                        std::int32_t last) -> std::optional<std::pair<double, double>> {
    std::optional<std::pair<double, double>> span;
    for (std::size_t i = 0; i < axis.indices.size(); ++i) {
      if (axis.indices[i] < first || axis.indices[i] > last) continue;
      if (!span) span = std::pair{axis.edges[i], axis.edges[i + 1]};
      span->second = axis.edges[i + 1];
    }
    return span;
  };
  const auto y = shownWithin(rows_, area.top, area.bottom);
  const auto x = shownWithin(columns_, area.left, area.right);
  if (!x || !y) return std::nullopt;
  return QRectF(QPointF(x->first, y->first), QPointF(x->second, y->second));
}

bool SheetGeometry::showsWhole(engine::CellPos pos) const {
  const auto rect = cellRect(pos);
  return rect && rect->right() <= size_.width() && rect->bottom() <= size_.height();
}

SheetPoint pointOnSheet(const engine::Sheet& sheet, double left, double top) {
  const print::EngineSheetMetrics metrics(sheet);
  // The row (column) the point falls in, and how far into it.
  auto locate = [](double points, auto size, std::int32_t last) {
    std::int32_t index = 1;
    while (index < last && size(index) <= points) points -= size(index++);
    return std::pair{index, points};
  };
  const auto [column, dx] = locate(
      left, [&](std::int32_t c) { return metrics.columnWidth(c); }, engine::kMaxCols);
  const auto [row, dy] = locate(
      top, [&](std::int32_t r) { return metrics.rowHeight(r); }, engine::kMaxRows);
  return {{row, column}, dx, dy};
}

std::optional<QRectF> SheetGeometry::shapeRect(const host::ShapeBounds& bounds) const {
  const print::EngineSheetMetrics metrics(sheet_->engine());
  const SheetPoint corner = pointOnSheet(sheet_->engine(), bounds.left, bounds.top);
  // Where the corner falls along one side: in its row (column) when that is
  // shown; above (left of) the scrolled part, when the view has scrolled
  // past it, as far before the first scrolled one as the rows between; and
  // nothing when the shape ends before the scrolled part begins.
  auto place = [&](const ViewAxis& axis, std::int32_t index, double into, double extent,
                   auto size) -> std::optional<double> {
    if (const auto span = axis.span(index)) return span->first + into * pixelsPerPoint_;
    if (axis.indices.size() <= axis.frozenCount) return std::nullopt;
    const std::int32_t firstScrolled = axis.indices[axis.frozenCount];
    if (index > firstScrolled) return std::nullopt;
    double before = -into;  // points from the corner to the first scrolled one
    for (std::int32_t i = index; i < firstScrolled; ++i) {
      before += size(i);
      if (before >= extent) return std::nullopt;
    }
    return axis.frozenEnd() - before * pixelsPerPoint_;
  };
  const auto x =
      place(columns_, corner.cell.col, corner.dx, bounds.width, [&](std::int32_t c) { return metrics.columnWidth(c); });
  const auto y =
      place(rows_, corner.cell.row, corner.dy, bounds.height, [&](std::int32_t r) { return metrics.rowHeight(r); });
  if (!x || !y) return std::nullopt;
  return QRectF(*x, *y, bounds.width * pixelsPerPoint_, bounds.height * pixelsPerPoint_);
}

// A shape in the scrolled part is cut off where the frozen panes begin; one
// that starts in a frozen pane stays over it.
std::optional<QRectF> SheetGeometry::shapeShown(const host::ShapeBounds& bounds) const {
  const auto whole = shapeRect(bounds);
  if (!whole) return std::nullopt;
  const SheetPoint corner = pointOnSheet(sheet_->engine(), bounds.left, bounds.top);
  auto frozen = [](const ViewAxis& axis, std::int32_t index) {
    return std::find(axis.indices.begin(), axis.indices.begin() + static_cast<std::ptrdiff_t>(axis.frozenCount),
                     index) != axis.indices.begin() + static_cast<std::ptrdiff_t>(axis.frozenCount);
  };
  const double left = frozen(columns_, corner.cell.col) ? rowHeadingWidth_ : columns_.frozenEnd();
  const double top = frozen(rows_, corner.cell.row) ? kColumnHeadingHeight : rows_.frozenEnd();
  const QRectF shown = whole->intersected(QRectF(QPointF(left, top), size_));
  if (shown.isEmpty()) return std::nullopt;
  return shown;
}

std::int32_t nextVisibleRow(const engine::Sheet& sheet, std::int32_t from, int step) {
  for (std::int32_t r = from + step; r >= 1 && r <= engine::kMaxRows; r += step)
    if (!sheet.isRowHidden(r)) return r;
  return from;
}

std::int32_t nextVisibleColumn(const engine::Sheet& sheet, std::int32_t from, int step) {
  for (std::int32_t c = from + step; c >= 1 && c <= engine::kMaxCols; c += step)
    if (!sheet.isColumnHidden(c)) return c;
  return from;
}

// Along one side: the first scrolled index, moved as little as possible,
// that shows `target` whole in `room` pixels (or alone when it is wider).
template <class Size>
std::int32_t scrollFor(std::int32_t scroll, std::int32_t frozenBefore, std::int32_t target, double room, Size size) {
  if (target < frozenBefore) return scroll;
  if (target < scroll) return target;
  // Back from the target as far as the room reaches: each step is one row
  // or column, so a jump far down the sheet costs no more than the room.
  double used = size(target);
  std::int32_t first = target;
  while (first - 1 >= std::max(scroll, frozenBefore) && used + size(first - 1) <= room) used += size(--first);
  return first > scroll ? first : scroll;
}

engine::CellPos scrollToShow(const host::Worksheet& sheet, engine::CellPos pos, QSizeF viewSize,
                             double pixelsPerPoint) {
  const host::SheetView& view = sheet.view();
  const engine::CellPos frozen = view.frozenAt.value_or(engine::CellPos{1, 1});
  const print::EngineSheetMetrics metrics(sheet.engine());
  auto rowPixels = [&](std::int32_t r) { return metrics.rowHeight(r) * pixelsPerPoint; };
  auto columnPixels = [&](std::int32_t c) { return metrics.columnWidth(c) * pixelsPerPoint; };
  double frozenHeight = 0, frozenWidth = 0;
  for (std::int32_t r = 1; r < frozen.row; ++r) frozenHeight += rowPixels(r);
  for (std::int32_t c = 1; c < frozen.col; ++c) frozenWidth += columnPixels(c);
  const engine::CellPos scroll{std::max(view.scrollTopLeft.row, frozen.row),
                               std::max(view.scrollTopLeft.col, frozen.col)};
  const std::int32_t row =
      scrollFor(scroll.row, frozen.row, pos.row, viewSize.height() - kColumnHeadingHeight - frozenHeight, rowPixels);
  // The row numbers' column is as wide as the last row shown needs.
  double bottom = kColumnHeadingHeight + frozenHeight;
  std::int32_t lastRow = std::max(row, pos.row);
  for (std::int32_t r = row; r <= engine::kMaxRows && bottom < viewSize.height(); ++r) {
    bottom += rowPixels(r);
    lastRow = r;
  }
  const double headingWidth = rowHeadingWidthFor(lastRow);
  return {row, scrollFor(scroll.col, frozen.col, pos.col, viewSize.width() - headingWidth - frozenWidth, columnPixels)};
}

}  // namespace tallowin::app
