#include "print/PageSink.h"

#include "print/ChartPainter.h"

namespace tallowin::print {

void paintChartOnPage(cairo_t* cairo, TextLayout& text, const ChartOnPage& chart, const AxisScale& axis) {
  cairo_save(cairo);
  cairo_translate(cairo, chart.left, chart.top);
  cairo_scale(cairo, chart.scale, chart.scale);
  text.contextChanged();
  cairo_rectangle(cairo, chart.clip.left, chart.clip.top, chart.clip.width, chart.clip.height);
  cairo_clip(cairo);
  ChartPainter(cairo, text, chart.blackAndWhite).paint(chart.picture, chart.box, chart.scale, axis);
  cairo_restore(cairo);
  text.contextChanged();
}

}  // namespace tallowin::print
