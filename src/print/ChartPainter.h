#pragma once

#include <cairo.h>

#include "host/Chart.h"
#include "host/Shapes.h"
#include "print/ChartPicture.h"
#include "print/TextLayout.h"

namespace tallowin::print {

// Paints a line chart with markers into a box of the page: a white chart
// area with a thin frame, the title centred at the top, the value axis at
// the left with its labels and gridlines at every major unit (the scale as
// the chart's value axis fixes it, grown where it would hide a mark, else
// chosen from the data), the category
// labels below, and each series as a line with diamond markers (a point
// without a number leaves a gap). In black and white every line is black.
class ChartPainter {
 public:
  ChartPainter(cairo_t* cairo, TextLayout& text, bool blackAndWhite)
      : cairo_(cairo), text_(text), blackAndWhite_(blackAndWhite) {}

  // `box` in the context's user units; `scale` maps them to paper points, so
  // lines keep their printed widths. `axis` is the value axis to draw.
  void paint(const ChartPicture& picture, const host::ShapeBounds& box, double scale, const AxisScale& axis);
  // The chart as it stands, on the scale it needs itself.
  void paint(host::Chart& chart, const host::ShapeBounds& box, double scale);

 private:
  cairo_t* cairo_;
  TextLayout& text_;
  bool blackAndWhite_;
};

}  // namespace tallowin::print
