// Form controls as they print: where a list box's highlight lands and where
// a scroll bar's thumb stands, read from the painted pixels.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "host/Host.h"
#include "print/ControlPainter.h"
#include "print/TextLayout.h"

namespace tallowin::print {
namespace {

constexpr int kPixelsPerPoint = 4;

struct Pixel {
  int red;
  int green;
  int blue;
};

// One control painted at 1:1 into a white image of 4 pixels a point, over
// a sheet whose column A holds the items 学生1, 学生2, ….
class PaintedControl {
 public:
  explicit PaintedControl(int items) {
    for (int i = 1; i <= items; ++i) sheet.Cells(i, 1).Value("学生" + std::to_string(i));
  }
  ~PaintedControl() {
    if (surface_) cairo_surface_destroy(surface_);
  }
  PaintedControl(const PaintedControl&) = delete;
  PaintedControl& operator=(const PaintedControl&) = delete;

  void paint(const host::Shape& control, bool blackAndWhite = false) {
    const host::ShapeBounds& box = control.bounds();
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(box.width) * kPixelsPerPoint,
                                          static_cast<int>(box.height) * kPixelsPerPoint);
    cairo_t* cairo = cairo_create(surface_);
    cairo_set_source_rgb(cairo, 1, 1, 1);
    cairo_paint(cairo);
    cairo_scale(cairo, kPixelsPerPoint, kPixelsPerPoint);
    {
      TextLayout text(cairo);
      ControlPainter(cairo, text, blackAndWhite).paint(control, {0, 0, box.width, box.height}, 1);
    }
    cairo_destroy(cairo);
    cairo_surface_flush(surface_);
  }

  Pixel at(int x, int y) const {
    const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, row + 4 * x, sizeof pixel);
    return {static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
            static_cast<int>(pixel & 0xff)};
  }
  int height() const { return cairo_image_surface_get_height(surface_); }
  int width() const { return cairo_image_surface_get_width(surface_); }

  // The first and last pixel row down the column `x` that matches.
  template <class Match>
  std::optional<std::pair<int, int>> band(int x, Match match) const {
    std::optional<std::pair<int, int>> found;
    for (int y = 0; y < height(); ++y)
      if (match(at(x, y))) found = found ? std::pair{found->first, y} : std::pair{y, y};
    return found;
  }

  host::Application app;
  host::RunningApplication running{app};
  host::Worksheet& sheet = app.Workbooks().Add("班级.xlsx").addSheet("成长图");

 private:
  cairo_surface_t* surface_ = nullptr;
};

bool navy(const Pixel& p) { return p.blue > 100 && p.red < 40 && p.green < 40; }
bool black(const Pixel& p) { return p.red < 40 && p.green < 40 && p.blue < 40; }

// A list of 30 names in a box of a few rows: the chosen name is highlighted
// where it stands while it is among the first rows; a name further down is
// scrolled up to the last row; with nothing chosen nothing is highlighted.
TEST(ListBoxPrint, TheChosenItemIsHighlightedWhereItShows) {
  PaintedControl painted(30);
  host::ListBox& list = painted.sheet.Shapes().addListBox("List Box 4", {0, 0, 60, 80});
  list.ListFillRange("$A$1:$A$30");
  const int x = 42 * kPixelsPerPoint;  // right of the names, left of the list's own scroll bar

  list.Value(1);
  painted.paint(list);
  const auto first = painted.band(x, navy);
  ASSERT_TRUE(first);
  const int rowHeight = first->second - first->first + 1;
  EXPECT_LT(first->first, 3 * kPixelsPerPoint);  // right under the list's edge
  EXPECT_GT(rowHeight, 9 * kPixelsPerPoint);     // a 9-point line and its spacing
  EXPECT_LT(rowHeight, 16 * kPixelsPerPoint);

  list.Value(2);
  painted.paint(list);
  const auto second = painted.band(x, navy);
  ASSERT_TRUE(second);
  EXPECT_NEAR(second->first, first->first + rowHeight, 1);

  list.Value(30);
  painted.paint(list);
  const auto last = painted.band(x, navy);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->second - last->first + 1, rowHeight);
  EXPECT_LT(painted.height() - 1 - last->second, rowHeight);  // the last row the box shows

  list.Value(0);
  painted.paint(list);
  EXPECT_FALSE(painted.band(x, navy));

  // In black and white the highlight is black, the first row white.
  list.Value(2);
  painted.paint(list, true);
  EXPECT_FALSE(painted.band(x, navy));
  EXPECT_TRUE(black(painted.at(x, second->first + 1)));
  EXPECT_TRUE(black(painted.at(x, second->second - 1)));
  EXPECT_FALSE(black(painted.at(x, first->first + 1)));
}

// A bar 200 points long with arrow buttons of 12 at its ends: the thumb, a
// square of 12, slides over the 164 points between them (200 - 3 × 12).
TEST(ScrollBarPrint, TheThumbStandsWhereTheValueIs) {
  struct Case {
    int value;
    double centre;  // of the thumb, in points from the bar's left end
  };
  PaintedControl painted(0);
  host::ScrollBar& bar = painted.sheet.Shapes().addScrollBar("Scroll Bar 1", {0, 0, 200, 12});
  bar.Min(1);
  bar.Max(40);
  for (const Case& c : {Case{1, 18}, Case{40, 182}, Case{20, 18 + 164.0 * 19 / 39}}) {
    bar.Value(c.value);
    painted.paint(bar);
    // The thumb's face, between the arrows, along the middle of the bar.
    std::optional<std::pair<int, int>> thumb;
    const int y = 6 * kPixelsPerPoint;
    for (int x = 13 * kPixelsPerPoint; x < 187 * kPixelsPerPoint; ++x) {
      const Pixel p = painted.at(x, y);
      if (p.red > 200 && p.red < 220) thumb = thumb ? std::pair{thumb->first, x} : std::pair{x, x};
    }
    ASSERT_TRUE(thumb) << c.value;
    EXPECT_NEAR((thumb->first + thumb->second) / 2.0 / kPixelsPerPoint, c.centre, 1.5) << c.value;
  }
}

}  // namespace
}  // namespace tallowin::print
