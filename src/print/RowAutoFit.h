#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/Sheet.h"
#include "print/SheetMetrics.h"
#include "print/TextLayout.h"

namespace tallowin::print {

// The metrics of a sheet as it prints. A row without a height of its own
// grows, as the spreadsheet auto-fits it, to the tallest text among its cells:
// a wrapped text at its column's width, a text of several lines, a font
// taller than the default. It keeps the room above and below the text that
// a default row leaves around a line of the default font, and never gets
// lower than the default height. A row whose height was set keeps it; hidden
// rows and columns take no room, and a hidden column's cells are not
// measured.
class FittedSheetMetrics : public SheetMetrics {
 public:
  // Measures the sheet's cells once with `text`, whose context has no scale
  // (a MeasuringText), so heights come out in sheet points.
  FittedSheetMetrics(const engine::Sheet& sheet, TextLayout& text);
  double columnWidth(std::int32_t column) const override { return base_.columnWidth(column); }
  double rowHeight(std::int32_t row) const override;
  // Where a point `sheetY` points below the top of the sheet, as the rows'
  // own heights place it, prints: it moves down with the row it lies in, as
  // a chart moves with the cell under its corner when rows above it grow.
  double fittedY(double sheetY) const;

 private:
  EngineSheetMetrics base_;
  std::unordered_map<std::int32_t, double> fitted_;  // rows taller than the default
};

}  // namespace tallowin::print
