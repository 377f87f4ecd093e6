#include "print/ControlPainter.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tallowin::print {
namespace {

// The controls' own font, as the spreadsheet draws them on a Chinese system.
constexpr double kFontSize = 9;
engine::Font controlFont() { return engine::Font{"宋体", kFontSize, false, false}; }
// Room between a field's edge and its text, and above and below each item
// of a list.
constexpr double kTextInset = 2;
constexpr double kItemSpacing = 1;
// A scroll bar's thickness and its arrow buttons' length: 16 pixels at 96
// to the inch.
constexpr double kBarThickness = 12;

}  // namespace

// One edge line in user units: 0.75 pt on paper, never under half a point.
double ControlPainter::edgeFor(double scale) { return std::max(0.5, 0.75 * scale) / scale; }

Rgb ControlPainter::face() const { return blackAndWhite_ ? Rgb{1, 1, 1} : Rgb{0.831, 0.816, 0.784}; }

void ControlPainter::paint(const host::Shape& control, const host::ShapeBounds& box, double scale) {
  if (box.width <= 0 || box.height <= 0) return;
  edge_ = edgeFor(scale);
  cairo_save(cairo_);
  cairo_rectangle(cairo_, box.left, box.top, box.width, box.height);
  cairo_clip(cairo_);
  switch (control.kind()) {
    case host::ShapeKind::ListBox: listBox(control, box); break;
    case host::ShapeKind::ScrollBar: scrollBar(control, box); break;
    case host::ShapeKind::DropDown: dropDown(control, box); break;
    case host::ShapeKind::CommandButton: button(control, box); break;
    case host::ShapeKind::Chart: break;
  }
  cairo_restore(cairo_);
}

// The chosen item shows: the list stays at its top while the item is among
// the first rows, else it is scrolled until the item is the last row shown.
ControlPainter::ListRows ControlPainter::listRows(const host::Shape& list, const host::ShapeBounds& box, double scale) {
  edge_ = edgeFor(scale);
  return rowsOf(list, box);
}

ControlPainter::ListRows ControlPainter::rowsOf(const host::Shape& list, const host::ShapeBounds& box) {
  const double inset = (list.Display3DShading() && !blackAndWhite_ ? 2 : 1) * edge_;
  const int count = list.ListCount();
  const int chosen = list.MultiSelect() == host::xlNone ? list.ListIndex() : 0;
  ListRows shown;
  shown.rowHeight = lineHeight() + 2 * kItemSpacing;
  shown.left = box.left + inset;
  shown.top = box.top + inset;
  shown.rows = std::max(1, static_cast<int>(std::floor((box.height - 2 * inset) / shown.rowHeight)));
  shown.textWidth = box.width - 2 * inset - (count > shown.rows ? kBarThickness : 0);
  shown.first = chosen > shown.rows ? chosen - shown.rows + 1 : 1;
  shown.first = std::max(1, std::min(shown.first, count - shown.rows + 1));
  return shown;
}

void ControlPainter::listBox(const host::Shape& list, const host::ShapeBounds& box) {
  const ListRows shown = rowsOf(list, box);
  fill(box, {1, 1, 1});
  const host::ShapeBounds room = edges(box, false, list.Display3DShading());
  const int count = list.ListCount();
  const int chosen = list.MultiSelect() == host::xlNone ? list.ListIndex() : 0;
  for (int k = 0; k < shown.rows && shown.first + k <= count; ++k) {
    const int index = shown.first + k;
    const host::ShapeBounds row{shown.left, shown.top + k * shown.rowHeight, shown.textWidth, shown.rowHeight};
    const bool isChosen = index == chosen;
    if (isChosen) fill(row, blackAndWhite_ ? Rgb{0, 0, 0} : Rgb{0, 0, 0.5});
    text(list.List(index), row, false, isChosen ? Rgb{1, 1, 1} : Rgb{0, 0, 0});
  }
  if (count > shown.rows)
    bar({shown.left + shown.textWidth, room.top, kBarThickness, room.height},
        static_cast<double>(shown.first - 1) / static_cast<double>(count - shown.rows));
}

void ControlPainter::scrollBar(const host::Shape& control, const host::ShapeBounds& box) {
  const int low = std::min(control.Min(), control.Max());
  const int high = std::max(control.Min(), control.Max());
  const double position =
      high > low ? static_cast<double>(std::clamp(control.Value(), low, high) - low) / (high - low) : 0;
  // A bar whose Min is above its Max runs the other way.
  bar(box, control.Min() <= control.Max() ? position : 1 - position);
  if (!control.Display3DShading()) edges(box, false, false);
}

void ControlPainter::dropDown(const host::Shape& list, const host::ShapeBounds& box) {
  fill(box, {1, 1, 1});
  const host::ShapeBounds room = edges(box, false, list.Display3DShading());
  const double buttonWidth = std::min(kBarThickness, room.width / 2);
  const int chosen = list.ListIndex();
  if (chosen >= 1 && chosen <= list.ListCount())
    text(list.List(chosen), {room.left, room.top, room.width - buttonWidth, room.height}, false, {0, 0, 0});
  arrowButton({room.left + room.width - buttonWidth, room.top, buttonWidth, room.height}, Arrow::Down);
}

void ControlPainter::button(const host::Shape& control, const host::ShapeBounds& box) {
  fill(box, face());
  const host::ShapeBounds room = edges(box, true, true);
  text(control.Caption(), room, true, {0, 0, 0});
}

void ControlPainter::bar(const host::ShapeBounds& box, double position) {
  const bool across = box.width >= box.height;
  const double length = across ? box.width : box.height;
  const double thickness = across ? box.height : box.width;
  const double button = std::min(thickness, length / 2);
  fill(box, blackAndWhite_ ? Rgb{1, 1, 1} : Rgb{0.93, 0.93, 0.93});
  if (across) {
    arrowButton({box.left, box.top, button, box.height}, Arrow::Left);
    arrowButton({box.left + box.width - button, box.top, button, box.height}, Arrow::Right);
  } else {
    arrowButton({box.left, box.top, box.width, button}, Arrow::Up);
    arrowButton({box.left, box.top + box.height - button, box.width, button}, Arrow::Down);
  }
  // The thumb is a square button sliding between the two arrows.
  const double track = length - 2 * button - button;
  if (track < 0) return;
  const double offset = button + std::clamp(position, 0.0, 1.0) * track;
  const host::ShapeBounds thumb = across ? host::ShapeBounds{box.left + offset, box.top, button, box.height}
                                         : host::ShapeBounds{box.left, box.top + offset, box.width, button};
  fill(thumb, face());
  edges(thumb, true, true);
}

void ControlPainter::arrowButton(const host::ShapeBounds& box, Arrow arrow) {
  fill(box, face());
  const host::ShapeBounds room = edges(box, true, true);
  const double size = std::min(room.width, room.height) / 4;
  const double cx = room.left + room.width / 2;
  const double cy = room.top + room.height / 2;
  switch (arrow) {
    case Arrow::Up:
      cairo_move_to(cairo_, cx - size, cy + size / 2);
      cairo_line_to(cairo_, cx + size, cy + size / 2);
      cairo_line_to(cairo_, cx, cy - size / 2);
      break;
    case Arrow::Down:
      cairo_move_to(cairo_, cx - size, cy - size / 2);
      cairo_line_to(cairo_, cx + size, cy - size / 2);
      cairo_line_to(cairo_, cx, cy + size / 2);
      break;
    case Arrow::Left:
      cairo_move_to(cairo_, cx + size / 2, cy - size);
      cairo_line_to(cairo_, cx + size / 2, cy + size);
      cairo_line_to(cairo_, cx - size / 2, cy);
      break;
    case Arrow::Right:
      cairo_move_to(cairo_, cx - size / 2, cy - size);
      cairo_line_to(cairo_, cx - size / 2, cy + size);
      cairo_line_to(cairo_, cx + size / 2, cy);
      break;
  }
  cairo_close_path(cairo_);
  cairo_set_source_rgb(cairo_, 0, 0, 0);
  cairo_fill(cairo_);
}

void ControlPainter::fill(const host::ShapeBounds& box, Rgb colour) {
  cairo_rectangle(cairo_, box.left, box.top, box.width, box.height);
  cairo_set_source_rgb(cairo_, colour.red, colour.green, colour.blue);
  cairo_fill(cairo_);
}

void ControlPainter::corner(double x0, double y0, double x1, double y1, double x2, double y2, Rgb colour) {
  cairo_move_to(cairo_, x0, y0);
  cairo_line_to(cairo_, x1, y1);
  cairo_line_to(cairo_, x2, y2);
  cairo_set_source_rgb(cairo_, colour.red, colour.green, colour.blue);
  cairo_set_line_width(cairo_, edge_);
  cairo_stroke(cairo_);
}

host::ShapeBounds ControlPainter::edges(const host::ShapeBounds& box, bool raised, bool shading) {
  const double half = edge_ / 2;
  const double left = box.left + half;
  const double top = box.top + half;
  const double right = box.left + box.width - half;
  const double bottom = box.top + box.height - half;
  if (!shading || blackAndWhite_) {
    cairo_rectangle(cairo_, left, top, right - left, bottom - top);
    cairo_set_source_rgb(cairo_, 0, 0, 0);
    cairo_set_line_width(cairo_, edge_);
    cairo_stroke(cairo_);
    return {box.left + edge_, box.top + edge_, box.width - 2 * edge_, box.height - 2 * edge_};
  }
  // Two lines on each side: light from the top left, shadow to the bottom
  // right for a raised face, the other way round for a sunken field.
  const Rgb light{1, 1, 1};
  const Rgb shadow{0.5, 0.5, 0.5};
  const Rgb dark{0.25, 0.25, 0.25};
  const Rgb outerLit = raised ? face() : shadow;
  const Rgb outerShade = raised ? dark : light;
  const Rgb innerLit = raised ? light : dark;
  const Rgb innerShade = raised ? shadow : face();
  for (int ring = 0; ring < 2; ++ring) {
    const double in = ring * edge_;
    corner(left + in, bottom - in, left + in, top + in, right - in, top + in, ring == 0 ? outerLit : innerLit);
    corner(right - in, top + in, right - in, bottom - in, left + in, bottom - in, ring == 0 ? outerShade : innerShade);
  }
  return {box.left + 2 * edge_, box.top + 2 * edge_, box.width - 4 * edge_, box.height - 4 * edge_};
}

double ControlPainter::lineHeight() {
  text_.set("国", controlFont(), kFontSize);
  return text_.extent().height;
}

void ControlPainter::text(const std::string& text, const host::ShapeBounds& box, bool centred, Rgb colour) {
  if (text.empty() || box.width <= 0 || box.height <= 0) return;
  text_.set(text, controlFont(), kFontSize);
  const TextExtent extent = text_.extent();
  const double x = centred ? box.left + (box.width - extent.width) / 2 : box.left + kTextInset;
  const double y = box.top + (box.height - extent.height) / 2;
  // A clip only for a text that would run over: every clip is kept with a
  // page that waits for its chart's scale.
  const bool fits = x >= box.left && x + extent.width <= box.left + box.width && extent.height <= box.height;
  cairo_save(cairo_);
  if (!fits) {
    cairo_rectangle(cairo_, box.left, box.top, box.width, box.height);
    cairo_clip(cairo_);
  }
  cairo_set_source_rgb(cairo_, colour.red, colour.green, colour.blue);
  text_.draw(x, y);
  cairo_restore(cairo_);
}

}  // namespace tallowin::print
