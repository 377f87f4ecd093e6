#include "print/RowAutoFit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "print/CellPainter.h"
#include "print/CellText.h"
#include "print/FontMap.h"
#include "print/TextLayout.h"

namespace tallowin::print {
namespace {

// Row heights go in whole pixels at 96 dpi, as the spreadsheet keeps them.
constexpr double kPixel = 0.75;

// The tallest a row can be, as the spreadsheet allows.
constexpr double kMaxRowHeight = 409.5;

double wholePixelsUp(double points) { return std::ceil(points / kPixel - 1e-9) * kPixel; }

// A cell that cannot be taller than a line of the default font needs no
// measuring: one line of text, no larger than the default size, in the
// default face. Only a text value can hold a line break, so numbers of such
// cells are never turned into text here.
bool mayNeedMoreRoom(const engine::Value& value, const engine::CellFormat& format) {
  const engine::Font plain;
  if (format.wrapText || format.font.size > plain.size || installedFace(format.font.name) != installedFace(plain.name))
    return true;
  return value.isText() && value.asText().find('\n') != std::string::npos;
}

// The width a cell's text is laid out in: its column, and the blank cells
// to its right centred across the selection with it.
double boxWidth(const engine::Sheet& sheet, const SheetMetrics& metrics, engine::CellPos pos,
                const engine::CellFormat& format, std::int32_t lastColumn) {
  double width = metrics.columnWidth(pos.col);
  if (format.horizontal != engine::HorizontalAlignment::CenterAcrossSelection) return width;
  for (engine::CellPos next{pos.row, pos.col + 1}; next.col <= lastColumn; ++next.col) {
    if (sheet.formatAt(next).horizontal != engine::HorizontalAlignment::CenterAcrossSelection) break;
    if (!sheet.value(next).isEmpty()) break;
    width += metrics.columnWidth(next.col);
  }
  return width;
}

}  // namespace

FittedSheetMetrics::FittedSheetMetrics(const engine::Sheet& sheet, TextLayout& text) : base_(sheet) {
  const std::optional<engine::Area> used = sheet.usedArea();
  if (!used) return;
  // The room a default row leaves above and below a line of the default
  // font; a taller text keeps the same.
  const engine::Font plain;
  text.set("中", plain, plain.size);
  const double room = engine::kDefaultRowHeight - text.extent().height;

  sheet.forEachCell(*used, [&](engine::CellPos pos, const engine::Cell&) {
    if (sheet.customRowHeight(pos.row) || sheet.isRowHidden(pos.row)) return;
    const double width = base_.columnWidth(pos.col);
    if (width <= 0) return;
    const engine::Value value = sheet.value(pos);
    if (value.isEmpty()) return;
    const engine::CellFormat& format = sheet.formatAt(pos);
    if (!mayNeedMoreRoom(value, format)) return;
    const std::string shown = cellText(value, format.numberFormat);
    if (shown.empty()) return;
    setCellText(text, shown, format, boxWidth(sheet, base_, pos, format, used->right), TextAlign::Left);
    const double needed = std::min(kMaxRowHeight, wholePixelsUp(text.extent().height + room));
    if (needed <= engine::kDefaultRowHeight) return;
    double& height = fitted_[pos.row];
    height = std::max(height, needed);
  });
}

double FittedSheetMetrics::fittedY(double sheetY) const {
  if (fitted_.empty()) return sheetY;
  double y = 0;
  double fittedTop = 0;
  for (std::int32_t row = 1; engine::isValidRow(row); ++row) {
    const double height = base_.rowHeight(row);
    if (y + height > sheetY) break;
    y += height;
    fittedTop += rowHeight(row);
  }
  return fittedTop + (sheetY - y);
}

double FittedSheetMetrics::rowHeight(std::int32_t row) const {
  const auto found = fitted_.find(row);
  return found != fitted_.end() ? found->second : base_.rowHeight(row);
}

}  // namespace tallowin::print
