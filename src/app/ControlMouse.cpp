#include "app/ControlMouse.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <cairo.h>

#include "app/ScreenText.h"
#include "app/SheetGeometry.h"
#include "print/ControlPainter.h"
#include "print/TextLayout.h"

namespace tallowin::app {
namespace {

// The items a list box shows, measured as the painter lays them out.
print::ControlPainter::ListRows listRows(const host::Shape& list) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cairo = cairo_create(surface);
  print::TextLayout& text = screenTextOn(cairo);
  const print::ControlPainter::ListRows rows =
      print::ControlPainter(cairo, text, false).listRows(list, {0, 0, list.Width(), list.Height()}, 1);
  cairo_destroy(cairo);
  cairo_surface_destroy(surface);
  return rows;
}

ControlPress setValue(int value) { return {ControlPress::Kind::SetValue, value}; }

ControlPress onListBox(const host::Shape& list, double x, double y) {
  const print::ControlPainter::ListRows rows = listRows(list);
  if (list.ListCount() > rows.rows && x > rows.left + rows.textWidth) {
    // The list's own scroll bar: a step up or down the items.
    const int chosen = std::max(list.ListIndex(), rows.first);
    return setValue(y < list.Height() / 2 ? std::max(1, chosen - 1) : std::min(list.ListCount(), chosen + 1));
  }
  if (y < rows.top) return {};
  const int row = static_cast<int>((y - rows.top) / rows.rowHeight);
  if (row >= rows.rows) return {};
  const int item = rows.first + row;
  if (item > list.ListCount()) return {};
  return setValue(item);
}

// A scroll bar laid out as the painter lays it: arrow buttons as long as the
// bar is thick at both ends, a square thumb between them.
struct BarLayout {
  double length;
  double button;
  double along;  // the mouse, from the bar's start
};

BarLayout barLayout(const host::Shape& bar, double x, double y) {
  const bool across = bar.Width() >= bar.Height();
  const double length = across ? bar.Width() : bar.Height();
  const double thickness = across ? bar.Height() : bar.Width();
  return {length, std::min(thickness, length / 2), across ? x : y};
}

ControlPress onScrollBar(const host::Shape& bar, double x, double y) {
  const auto [length, button, along] = barLayout(bar, x, y);
  const int low = std::min(bar.Min(), bar.Max());
  const int high = std::max(bar.Min(), bar.Max());
  // Towards the end of the bar is towards Max, whichever way Max lies.
  const int forward = bar.Min() <= bar.Max() ? 1 : -1;
  auto moved = [&](int by, int direction) {
    return setValue(std::clamp(bar.Value() + direction * forward * by, low, high));
  };
  if (along < button) return moved(bar.SmallChange(), -1);
  if (along > length - button) return moved(bar.SmallChange(), 1);
  const double position = high > low ? static_cast<double>(std::clamp(bar.Value(), low, high) - low) / (high - low) : 0;
  const double track = length - 3 * button;
  const double thumb = button + std::clamp(forward > 0 ? position : 1 - position, 0.0, 1.0) * std::max(0.0, track);
  if (along < thumb) return moved(bar.LargeChange(), -1);
  if (along > thumb + button) return moved(bar.LargeChange(), 1);
  return {ControlPress::Kind::DragThumb, bar.Value()};
}

}  // namespace

ControlPress pressOn(const host::Shape& control, const QRectF& place, QPointF at, double pixelsPerPoint) {
  // In sheet points from the control's corner, as the painter lays it out.
  const double x = (at.x() - place.left()) / pixelsPerPoint;
  const double y = (at.y() - place.top()) / pixelsPerPoint;
  switch (control.kind()) {
    case host::ShapeKind::CommandButton: return {ControlPress::Kind::Click, 0};
    case host::ShapeKind::DropDown: return {ControlPress::Kind::OpenList, 0};
    case host::ShapeKind::ListBox: return onListBox(control, x, y);
    case host::ShapeKind::ScrollBar: return onScrollBar(control, x, y);
    case host::ShapeKind::Chart: return {};
  }
  return {};
}

int thumbValue(const host::Shape& bar, const QRectF& place, QPointF at, double pixelsPerPoint) {
  const auto [length, button, along] =
      barLayout(bar, (at.x() - place.left()) / pixelsPerPoint, (at.y() - place.top()) / pixelsPerPoint);
  const double track = length - 3 * button;
  const int low = std::min(bar.Min(), bar.Max());
  const int high = std::max(bar.Min(), bar.Max());
  if (track <= 0 || high == low) return bar.Value();
  double position = std::clamp((along - button - button / 2) / track, 0.0, 1.0);
  if (bar.Min() > bar.Max()) position = 1 - position;
  return low + static_cast<int>(std::lround(position * (high - low)));
}

host::Shape* shapeAt(const SheetGeometry& geometry, host::Worksheet& sheet, QPointF at) {
  if (at.x() < geometry.rowHeadingWidth() || at.y() < kColumnHeadingHeight) return nullptr;
  host::Shapes& shapes = sheet.Shapes();
  for (int i = shapes.Count(); i >= 1; --i) {
    host::Shape& shape = shapes(i);
    if (!shape.Visible()) continue;
    if (const auto shown = geometry.shapeShown(shape.bounds()); shown && shown->contains(at)) return &shape;
  }
  return nullptr;
}

}  // namespace tallowin::app
