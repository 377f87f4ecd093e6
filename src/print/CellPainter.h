#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <cairo.h>

#include "engine/Sheet.h"
#include "print/Pagination.h"
#include "print/TextLayout.h"

namespace tallowin::print {

// Where a page's printed columns and rows lie, in sheet points from the
// corner of its first cell: the column j spans x[j] .. x[j + 1].
struct PageGrid {
  std::vector<double> x;
  std::vector<double> y;
};
PageGrid pageGrid(const SheetMetrics& metrics, const PageLayout& page);

// Paints the cells of one page as they are formatted: their text in its
// font, aligned (centre across selection included), wrapped or shrunk to
// fit, left and right aligned text running on over empty neighbours; then
// their borders by weight and style. The context's user units are sheet
// points with the origin at the page's first cell (the page's scale already
// applied); `scale` keeps a hairline at least 0.25 pt wide on paper.
class CellPainter {
 public:
  CellPainter(cairo_t* cairo, TextLayout& text, const engine::Sheet& sheet, bool blackAndWhite)
      : cairo_(cairo), text_(text), sheet_(sheet), blackAndWhite_(blackAndWhite) {}

  // `roomLeft` and `roomRight`: the printable room's edges in the same
  // units, where text running on past the page's first or last column stops.
  void paint(const PageLayout& page, const PageGrid& grid, bool gridlines, double roomLeft, double roomRight);

 private:
  void paintText(const PageLayout& page, const PageGrid& grid, std::size_t i, std::size_t j);
  void paintBorders(const PageLayout& page, const PageGrid& grid);
  void paintGridlines(const PageGrid& grid);
  bool isBlank(std::int32_t row, std::int32_t column) const;

  cairo_t* cairo_;
  TextLayout& text_;
  const engine::Sheet& sheet_;
  bool blackAndWhite_;
  double scale_ = 1;
  double roomLeft_ = 0;
  double roomRight_ = 0;
};

// The width a cell's text may take in a box `boxWidth` wide: the box less
// the padding on both sides.
double textRoom(double boxWidth);

// Sets a cell's text on `layout` as it prints in a box `boxWidth` wide:
// wrapped at the box's room, or on one line, shrunk to the room when the
// format asks for it.
void setCellText(TextLayout& layout, std::string_view text, const engine::CellFormat& format, double boxWidth,
                 TextAlign align);

// Printed width of a border line in points on paper: a hairline 0.25 pt
// whatever the scale, heavier lines their weight scaled, but never thinner.
double borderWidthOnPaper(engine::BorderWeight weight, double scale);

}  // namespace tallowin::print
