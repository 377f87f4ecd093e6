#pragma once

#include <cairo.h>

#include "host/Shapes.h"
#include "print/ChartPicture.h"
#include "print/ChartScale.h"
#include "print/PaperSize.h"
#include "print/TextLayout.h"

namespace tallowin::print {

// A chart on a page: what it shows and where. Its box and the part of the
// page it may cover are in sheet points from the page's first cell; the
// page maps them to paper points as (left, top) + scale × sheet points.
struct ChartOnPage {
  ChartPicture picture;
  host::ShapeBounds box;
  host::ShapeBounds clip;
  double left = 0;
  double top = 0;
  double scale = 1;
  bool blackAndWhite = false;
};

// Paints a chart onto a page whose context has no transformation of its own,
// with `axis` as its value axis.
void paintChartOnPage(cairo_t* cairo, TextLayout& text, const ChartOnPage& chart, const AxisScale& axis);

// Where a print job's pages are painted, page by page: cells, controls and
// the header and footer on the page's context, charts handed over as
// pictures, so that the pages of a run can share the charts' scales.
class PageSink {
 public:
  virtual ~PageSink() = default;
  // Starts a page of that paper; the context's user units are points from
  // its top left corner, with nothing saved on it. `withCharts`: charts
  // will be added to the page.
  virtual cairo_t* beginPage(const PaperSize& paper, bool withCharts) = 0;
  // The current page's context and a text layout on it. After addChart they
  // may be new ones, again with no transformation: each drawing sets its own.
  virtual cairo_t* cairo() = 0;
  virtual TextLayout& text() = 0;
  // A layout for measuring texts before their page begins.
  virtual TextLayout& measuringText() = 0;
  // A chart over what the page holds so far; what comes next goes over it.
  virtual void addChart(ChartOnPage chart) = 0;
};

}  // namespace tallowin::print
