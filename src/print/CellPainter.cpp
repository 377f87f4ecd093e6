#include "print/CellPainter.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "print/CellText.h"
#include "print/Palette.h"

namespace tallowin::print {
namespace {

using engine::CellFormat;
using engine::HorizontalAlignment;
using engine::VerticalAlignment;

// Room between a cell's edges and its text, as the spreadsheet leaves it
// (two pixels at 96 dpi).
constexpr double kPadding = 1.5;
// The farthest a text runs on over empty cells beside it.
constexpr std::size_t kMaxOverflowCells = 32;
constexpr double kHairlineOnPaper = 0.25;

TextAlign alignOf(HorizontalAlignment horizontal, const engine::Value& value) {
  switch (horizontal) {
    case HorizontalAlignment::Center:
    case HorizontalAlignment::CenterAcrossSelection:
    case HorizontalAlignment::Distributed: return TextAlign::Center;
    case HorizontalAlignment::Right: return TextAlign::Right;
    case HorizontalAlignment::Left:
    case HorizontalAlignment::Fill:
    case HorizontalAlignment::Justify: return TextAlign::Left;
    case HorizontalAlignment::General: break;
  }
  if (value.isNumber()) return TextAlign::Right;
  if (value.isBoolean() || value.isError()) return TextAlign::Center;
  return TextAlign::Left;
}

double alignedX(TextAlign align, double left, double width, double textWidth) {
  switch (align) {
    case TextAlign::Left: return left + kPadding;
    case TextAlign::Center: return left + (width - textWidth) / 2;
    case TextAlign::Right: return left + width - kPadding - textWidth;
  }
  return left;
}

double alignedY(VerticalAlignment vertical, double top, double height, double textHeight) {
  switch (vertical) {
    case VerticalAlignment::Top: return top + 1;
    case VerticalAlignment::Bottom: return top + height - 1 - textHeight;
    case VerticalAlignment::Center:
    case VerticalAlignment::Justify:
    case VerticalAlignment::Distributed: break;
  }
  return top + (height - textHeight) / 2;
}

double nominalWidth(engine::BorderWeight weight) {
  switch (weight) {
    case engine::BorderWeight::Hairline: return kHairlineOnPaper;
    case engine::BorderWeight::Thin: return 0.6;
    case engine::BorderWeight::Medium: return 1.2;
    case engine::BorderWeight::Thick: return 2.0;
  }
  return 0.6;
}

}  // namespace

double textRoom(double boxWidth) { return std::max(1.0, boxWidth - 2 * kPadding); }

void setCellText(TextLayout& layout, std::string_view text, const engine::CellFormat& format, double boxWidth,
                 TextAlign align) {
  const double room = textRoom(boxWidth);
  if (format.wrapText) {
    layout.set(text, format.font, format.font.size, room, align);
    return;
  }
  layout.set(text, format.font, format.font.size);
  const double natural = layout.extent().width;
  if (format.shrinkToFit && natural > room) layout.set(text, format.font, format.font.size * room / natural);
}

double borderWidthOnPaper(engine::BorderWeight weight, double scale) {
  if (weight == engine::BorderWeight::Hairline) return kHairlineOnPaper;
  return std::max(kHairlineOnPaper, nominalWidth(weight) * scale);
}

PageGrid pageGrid(const SheetMetrics& metrics, const PageLayout& page) {
  PageGrid grid;
  grid.x.push_back(0);
  for (std::int32_t column : page.columns) grid.x.push_back(grid.x.back() + metrics.columnWidth(column));
  grid.y.push_back(0);
  for (std::int32_t row : page.rows) grid.y.push_back(grid.y.back() + metrics.rowHeight(row));
  return grid;
}

bool CellPainter::isBlank(std::int32_t row, std::int32_t column) const { return sheet_.value({row, column}).isEmpty(); }

void CellPainter::paint(const PageLayout& page, const PageGrid& grid, bool gridlines, double roomLeft,
                        double roomRight) {
  scale_ = page.scale;
  roomLeft_ = roomLeft;
  roomRight_ = roomRight;
  if (gridlines) paintGridlines(grid);
  for (std::size_t i = 0; i < page.rows.size(); ++i)
    for (std::size_t j = 0; j < page.columns.size(); ++j) paintText(page, grid, i, j);
  paintBorders(page, grid);
}

void CellPainter::paintText(const PageLayout& page, const PageGrid& grid, std::size_t i, std::size_t j) {
  const std::int32_t row = page.rows[i];
  const std::int32_t column = page.columns[j];
  const engine::Value value = sheet_.value({row, column});
  if (value.isEmpty()) return;
  const CellFormat& format = sheet_.formatAt({row, column});
  const std::string text = cellText(value, format.numberFormat);
  if (text.empty()) return;

  // The box the text is placed in: the cell, or the cell and the empty
  // cells to its right that are centred across the selection with it.
  // Neighbours count only when they are also neighbours on the sheet.
  auto nextOnSheet = [&](std::size_t k, int step) {
    const std::size_t n = step > 0 ? k + 1 : k - 1;
    return page.columns[n] == page.columns[k] + step;
  };
  std::size_t first = j;
  std::size_t last = j;
  if (format.horizontal == HorizontalAlignment::CenterAcrossSelection) {
    while (last + 1 < page.columns.size() && nextOnSheet(last, 1) &&
           sheet_.formatAt({row, page.columns[last + 1]}).horizontal == HorizontalAlignment::CenterAcrossSelection &&
           isBlank(row, page.columns[last + 1]))
      ++last;
  }
  const double left = grid.x[first];
  const double width = grid.x[last + 1] - left;
  const double top = grid.y[i];
  const double height = grid.y[i + 1] - top;
  const TextAlign align = alignOf(format.horizontal, value);
  const double room = textRoom(width);
  setCellText(text_, text, format, width, align);
  const TextExtent extent = text_.extent();

  // Text that does not fit runs on over empty cells on the side it grows to.
  double clipLeft = left;
  double clipRight = left + width;
  if (!format.wrapText && !format.shrinkToFit && value.isText() && extent.width > room) {
    std::size_t l = first;
    std::size_t r = last;
    for (std::size_t n = 0; n < kMaxOverflowCells; ++n) {
      bool grew = false;
      if (align != TextAlign::Left && l > 0 && nextOnSheet(l, -1) && isBlank(row, page.columns[l - 1])) {
        --l;
        grew = true;
      }
      if (align != TextAlign::Right && r + 1 < page.columns.size() && nextOnSheet(r, 1) &&
          isBlank(row, page.columns[r + 1])) {
        ++r;
        grew = true;
      }
      if (!grew) break;
    }
    clipLeft = grid.x[l];
    clipRight = grid.x[r + 1];
    // A title wider than the table it stands over runs on into the margins
    // rather than being cut at the table's first or last column.
    if (l == 0 && align != TextAlign::Left) clipLeft = std::min(clipLeft, roomLeft_);
    if (r + 1 == page.columns.size() && align != TextAlign::Right) clipRight = std::max(clipRight, roomRight_);
  }

  const double x = format.wrapText ? left + kPadding : alignedX(align, left, width, extent.width);
  const double y = alignedY(format.vertical, top, height, extent.height);
  const double textWidth = format.wrapText ? room : extent.width;
  // Clipping costs the PDF surface dearly; most texts fit their box anyway.
  const bool fits = x >= clipLeft && x + textWidth <= clipRight && y >= top && y + extent.height <= top + height;
  cairo_save(cairo_);
  if (!fits) {
    cairo_rectangle(cairo_, clipLeft, top, clipRight - clipLeft, height);
    cairo_clip(cairo_);
  }
  cairo_set_source_rgb(cairo_, 0, 0, 0);
  text_.draw(x, y);
  cairo_restore(cairo_);
}

void CellPainter::paintGridlines(const PageGrid& grid) {
  cairo_save(cairo_);
  cairo_set_source_rgb(cairo_, 0.6, 0.6, 0.6);
  cairo_set_line_width(cairo_, kHairlineOnPaper / scale_);
  for (double x : grid.x) {
    cairo_move_to(cairo_, x, 0);
    cairo_line_to(cairo_, x, grid.y.back());
  }
  for (double y : grid.y) {
    cairo_move_to(cairo_, 0, y);
    cairo_line_to(cairo_, grid.x.back(), y);
  }
  cairo_stroke(cairo_);
  cairo_restore(cairo_);
}

namespace {

struct Stroke {
  double x0, y0, x1, y1;
  engine::Border border;
};

void setDash(cairo_t* cairo, engine::LineStyle style, double width) {
  const double w = std::max(width, 0.5);
  switch (style) {
    case engine::LineStyle::Dash: {
      const double dash[] = {4 * w, 2 * w};
      cairo_set_dash(cairo, dash, 2, 0);
      return;
    }
    case engine::LineStyle::Dot: {
      const double dash[] = {w, w};
      cairo_set_dash(cairo, dash, 2, 0);
      return;
    }
    case engine::LineStyle::DashDot:
    case engine::LineStyle::SlantDashDot: {
      const double dash[] = {4 * w, w, w, w};
      cairo_set_dash(cairo, dash, 4, 0);
      return;
    }
    case engine::LineStyle::DashDotDot: {
      const double dash[] = {4 * w, w, w, w, w, w};
      cairo_set_dash(cairo, dash, 6, 0);
      return;
    }
    default: cairo_set_dash(cairo, nullptr, 0, 0); return;
  }
}

}  // namespace

// A line between two cells of the page is drawn once: from the first cell's
// edge facing it, else from the other's.
void CellPainter::paintBorders(const PageLayout& page, const PageGrid& grid) {
  std::vector<Stroke> strokes;
  auto edge = [&](std::size_t i, std::size_t j, engine::Edge e) -> const engine::Border& {
    return sheet_.formatAt({page.rows[i], page.columns[j]}).border(e);
  };
  auto pick = [](const engine::Border& a, const engine::Border& b) -> const engine::Border& {
    return a.style != engine::LineStyle::None ? a : b;
  };
  // At the page's edges the line may belong to the sheet's cell beyond it,
  // as a line set on the top of the row after the page's last one is also
  // that last row's bottom line.
  const engine::Border none;
  auto beyond = [&](std::int32_t row, std::int32_t column, engine::Edge e) -> const engine::Border& {
    if (!engine::isValidPos({row, column})) return none;
    return sheet_.formatAt({row, column}).border(e);
  };
  const std::size_t rows = page.rows.size();
  const std::size_t columns = page.columns.size();
  for (std::size_t i = 0; i < rows; ++i) {
    const std::int32_t row = page.rows[i];
    for (std::size_t j = 0; j <= columns; ++j) {
      const engine::Border& b =
          j == 0 ? pick(edge(i, 0, engine::Edge::Left), beyond(row, page.columns[0] - 1, engine::Edge::Right))
          : j == columns
              ? pick(edge(i, j - 1, engine::Edge::Right), beyond(row, page.columns[j - 1] + 1, engine::Edge::Left))
              : pick(edge(i, j, engine::Edge::Left), edge(i, j - 1, engine::Edge::Right));
      if (b.style != engine::LineStyle::None) strokes.push_back({grid.x[j], grid.y[i], grid.x[j], grid.y[i + 1], b});
    }
  }
  for (std::size_t j = 0; j < columns; ++j) {
    const std::int32_t column = page.columns[j];
    for (std::size_t i = 0; i <= rows; ++i) {
      const engine::Border& b =
          i == 0 ? pick(edge(0, j, engine::Edge::Top), beyond(page.rows[0] - 1, column, engine::Edge::Bottom))
          : i == rows
              ? pick(edge(i - 1, j, engine::Edge::Bottom), beyond(page.rows[i - 1] + 1, column, engine::Edge::Top))
              : pick(edge(i, j, engine::Edge::Top), edge(i - 1, j, engine::Edge::Bottom));
      if (b.style != engine::LineStyle::None) strokes.push_back({grid.x[j], grid.y[i], grid.x[j + 1], grid.y[i], b});
    }
  }
  // Lines of one look go into one path and one stroke: the PDF surface
  // handles a few long paths far faster than thousands of short ones.
  std::stable_sort(strokes.begin(), strokes.end(), [](const Stroke& a, const Stroke& b) {
    return std::tie(a.border.style, a.border.weight, a.border.colorIndex) <
           std::tie(b.border.style, b.border.weight, b.border.colorIndex);
  });
  cairo_save(cairo_);
  cairo_set_line_cap(cairo_, CAIRO_LINE_CAP_SQUARE);
  for (std::size_t first = 0; first < strokes.size();) {
    const engine::Border& look = strokes[first].border;
    std::size_t last = first;
    while (last < strokes.size() && strokes[last].border == look) ++last;
    const double width = borderWidthOnPaper(look.weight, scale_) / scale_;
    const Rgb colour = blackAndWhite_ ? Rgb{} : paletteColor(look.colorIndex);
    cairo_set_source_rgb(cairo_, colour.red, colour.green, colour.blue);
    setDash(cairo_, look.style, width);
    const bool isDouble = look.style == engine::LineStyle::Double;
    cairo_set_line_width(cairo_, isDouble ? width * 0.6 : width);
    for (std::size_t k = first; k < last; ++k) {
      const Stroke& line = strokes[k];
      if (!isDouble) {
        cairo_move_to(cairo_, line.x0, line.y0);
        cairo_line_to(cairo_, line.x1, line.y1);
        continue;
      }
      const bool vertical = line.x0 == line.x1;
      const double dx = vertical ? width : 0;
      const double dy = vertical ? 0 : width;
      for (double side : {-1.0, 1.0}) {
        cairo_move_to(cairo_, line.x0 + side * dx, line.y0 + side * dy);
        cairo_line_to(cairo_, line.x1 + side * dx, line.y1 + side * dy);
      }
    }
    cairo_stroke(cairo_);
    first = last;
  }
  cairo_restore(cairo_);
}

}  // namespace tallowin::print
