// The lines around the cells of a page as they print, read back from the
// pixels of a painted page.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstring>

#include "host/Host.h"
#include "print/CellPainter.h"
#include "print/SheetMetrics.h"
#include "print/TextLayout.h"

namespace tallowin::print {
namespace {

constexpr double kPixelsPerPoint = 4;
constexpr double kOrigin = 10;  // points from the image's corner to the page's first cell

struct PaintedPage {
  host::Application app;
  host::RunningApplication running{app};
  host::Worksheet& sheet = app.Workbooks().Add("班级.xlsx").addSheet("报表");
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 400);
  cairo_t* cairo = cairo_create(surface);
  PageGrid grid;

  PaintedPage() = default;
  ~PaintedPage() {
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
  }
  PaintedPage(const PaintedPage&) = delete;
  PaintedPage& operator=(const PaintedPage&) = delete;

  void paint(const PageLayout& page) {
    cairo_set_source_rgb(cairo, 1, 1, 1);
    cairo_paint(cairo);
    cairo_scale(cairo, kPixelsPerPoint, kPixelsPerPoint);
    cairo_translate(cairo, kOrigin, kOrigin);
    TextLayout text(cairo);
    const EngineSheetMetrics metrics(sheet.engine());
    grid = pageGrid(metrics, page);
    CellPainter(cairo, text, sheet.engine(), false).paint(page, grid, false, 0, grid.x.back());
    cairo_surface_flush(surface);
  }

  // Whether the pixel at a point of the page (in points from its first
  // cell's corner) is dark.
  bool darkAt(double x, double y) const {
    const int px = static_cast<int>((x + kOrigin) * kPixelsPerPoint);
    const int py = static_cast<int>((y + kOrigin) * kPixelsPerPoint);
    const unsigned char* row = cairo_image_surface_get_data(surface) + py * cairo_image_surface_get_stride(surface);
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, row + 4 * px, sizeof pixel);
    return (pixel & 0xff) < 128;
  }
};

// A page of A1:B2 cut from a larger table: the line under row 2 is set as
// the top of row 3, the line right of column B as the left of column C. On
// the sheet they are the lines at the page's bottom and right edges, so they
// print there; the page's other edges have no line.
TEST(CellBorders, ALineOfTheCellBeyondThePageEdgePrintsAtTheEdge) {
  PaintedPage painted;
  painted.sheet.Range("A1:B2").Value(1);
  painted.sheet.Range("A3:B3").Borders(host::xlEdgeTop).LineStyle(host::xlContinuous);
  painted.sheet.Range("C1:C2").Borders(host::xlEdgeLeft).LineStyle(host::xlContinuous);
  PageLayout page;
  page.rows = {1, 2};
  page.columns = {1, 2};
  painted.paint(page);
  const PageGrid& g = painted.grid;
  const double middleX = (g.x[0] + g.x[1]) / 2;
  const double middleY = (g.y[0] + g.y[1]) / 2;
  EXPECT_TRUE(painted.darkAt(middleX, g.y[2])) << "the bottom edge";
  EXPECT_TRUE(painted.darkAt((g.x[1] + g.x[2]) / 2, g.y[2])) << "the bottom edge of column B";
  EXPECT_TRUE(painted.darkAt(g.x[2], middleY)) << "the right edge";
  EXPECT_FALSE(painted.darkAt(middleX, g.y[0])) << "the top edge has no line";
  EXPECT_FALSE(painted.darkAt(g.x[0], middleY)) << "the left edge has no line";
  EXPECT_FALSE(painted.darkAt(middleX, g.y[1])) << "no line between rows 1 and 2";
}

}  // namespace
}  // namespace tallowin::print
