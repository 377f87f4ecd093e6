#pragma once

#include <cstdint>

namespace tallowin::engine {
class Sheet;
}

namespace tallowin::print {

// The sizes of a sheet's columns and rows in points, a hidden one 0: all the
// page layout needs to know of a sheet.
class SheetMetrics {
 public:
  virtual ~SheetMetrics() = default;
  virtual double columnWidth(std::int32_t column) const = 0;
  virtual double rowHeight(std::int32_t row) const = 0;
};

// The metrics of an engine sheet: its column widths (characters) converted to
// points, its row heights (points), hidden rows and columns 0.
class EngineSheetMetrics : public SheetMetrics {
 public:
  explicit EngineSheetMetrics(const engine::Sheet& sheet) : sheet_(sheet) {}
  double columnWidth(std::int32_t column) const override;
  double rowHeight(std::int32_t row) const override;

 private:
  const engine::Sheet& sheet_;
};

}  // namespace tallowin::print
