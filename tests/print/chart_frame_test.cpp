// The chart's frame as it prints: whole on every side of the chart's box.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstring>

#include "host/Host.h"
#include "print/ChartPainter.h"
#include "print/TextLayout.h"

namespace tallowin::print {
namespace {

constexpr double kPixelsPerPoint = 4;

// A chart painted at 1:1 into a white image of 4 pixels a point.
struct PaintedChart {
  host::Application app;
  host::RunningApplication running{app};
  host::Worksheet& sheet = app.Workbooks().Add("班级.xlsx").addSheet("成长图");
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 400, 240);
  cairo_t* cairo = cairo_create(surface);

  explicit PaintedChart(const host::ShapeBounds& box) {
    cairo_set_source_rgb(cairo, 1, 1, 1);
    cairo_paint(cairo);
    cairo_scale(cairo, kPixelsPerPoint, kPixelsPerPoint);
    host::Chart& chart = sheet.Shapes().addChart("图表 1", box).Chart();
    TextLayout text(cairo);
    ChartPainter(cairo, text, false).paint(chart, box, 1);
    cairo_surface_flush(surface);
  }
  ~PaintedChart() {
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
  }
  PaintedChart(const PaintedChart&) = delete;
  PaintedChart& operator=(const PaintedChart&) = delete;

  bool dark(int x, int y) const {
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, row + 4 * x, sizeof pixel);
    return (pixel & 0xff) < 128 && ((pixel >> 8) & 0xff) < 128;
  }
};

// The frame is a thin line of 0.75 points: 3 pixels here, each of them inside
// the box (10, 10, 80 x 40 points), which is pixels 40..359 across and
// 40..199 down.
TEST(ChartFrame, TheWholeLineShowsOnEverySide) {
  const PaintedChart painted({10, 10, 80, 40});
  const int middleX = 200;
  const int middleY = 120;
  for (int inset = 0; inset < 3; ++inset) {
    EXPECT_TRUE(painted.dark(40 + inset, middleY)) << "left, pixel " << inset;
    EXPECT_TRUE(painted.dark(359 - inset, middleY)) << "right, pixel " << inset;
    EXPECT_TRUE(painted.dark(middleX, 40 + inset)) << "top, pixel " << inset;
    EXPECT_TRUE(painted.dark(middleX, 199 - inset)) << "bottom, pixel " << inset;
  }
  // Nothing outside the box.
  EXPECT_FALSE(painted.dark(39, middleY));
  EXPECT_FALSE(painted.dark(middleX, 39));
  EXPECT_FALSE(painted.dark(360, middleY));
  EXPECT_FALSE(painted.dark(middleX, 200));
}

}  // namespace
}  // namespace tallowin::print
