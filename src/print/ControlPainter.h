#pragma once

#include <cairo.h>

#include "host/Shapes.h"
#include "print/Palette.h"
#include "print/TextLayout.h"

namespace tallowin::print {

// Paints a sheet's form controls as the spreadsheet prints them: a list box
// as a framed list of its items with the chosen one highlighted, scrolled so
// that it shows (with a scroll bar of its own when the items do not all
// fit); a scroll bar with an arrow button at each end and its thumb where
// the value stands between Min and Max; a drop-down as a field showing the
// chosen item beside its arrow button; a command button raised, with its
// caption. 3-D shading gives sunken or raised edges, else a plain frame. In
// black and white every face is white and the highlight black.
class ControlPainter {
 public:
  // Which items a list box shows in `box`: from `first`, `rows` of them,
  // each `rowHeight` high from (`left`, `top`); the front end finds the item under
  // the mouse by it.
  struct ListRows {
    int first = 1;
    int rows = 1;
    double left = 0;
    double top = 0;
    double rowHeight = 1;
    double textWidth = 0;  // the items' width, left of the list's own scroll bar
  };

  ControlPainter(cairo_t* cairo, TextLayout& text, bool blackAndWhite)
      : cairo_(cairo), text_(text), blackAndWhite_(blackAndWhite) {}

  // `box` in the context's user units (sheet points); `scale` maps them to
  // paper points, so edges stay visible when the page is shrunk. A chart is
  // no control and paints nothing here.
  void paint(const host::Shape& control, const host::ShapeBounds& box, double scale);
  ListRows listRows(const host::Shape& list, const host::ShapeBounds& box, double scale);

 private:
  enum class Arrow { Up, Down, Left, Right };

  static double edgeFor(double scale);
  ListRows rowsOf(const host::Shape& list, const host::ShapeBounds& box);
  void listBox(const host::Shape& list, const host::ShapeBounds& box);
  void scrollBar(const host::Shape& bar, const host::ShapeBounds& box);
  void dropDown(const host::Shape& list, const host::ShapeBounds& box);
  void button(const host::Shape& button, const host::ShapeBounds& box);

  // A bar across `box` (down it when it is taller than wide), its thumb at
  // `position` from 0 (the start) to 1 (the end).
  void bar(const host::ShapeBounds& box, double position);
  void arrowButton(const host::ShapeBounds& box, Arrow arrow);
  void fill(const host::ShapeBounds& box, Rgb colour);
  // Sunken (a field) or raised (a button) edges inside `box`, or a plain
  // frame without 3-D shading; returns the room inside them.
  host::ShapeBounds edges(const host::ShapeBounds& box, bool raised, bool shading);
  // Two edges of a box meeting at (x1, y1).
  void corner(double x0, double y0, double x1, double y1, double x2, double y2, Rgb colour);
  // One line of text in the controls' font, left aligned or centred in
  // `box` and cut off at its edges.
  void text(const std::string& text, const host::ShapeBounds& box, bool centred, Rgb colour);
  double lineHeight();
  Rgb face() const;

  cairo_t* cairo_;
  TextLayout& text_;
  bool blackAndWhite_;
  double edge_ = 0.75;  // one edge line, in user units
};

}  // namespace tallowin::print
