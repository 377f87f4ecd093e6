#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/Chart.h"
#include "print/ChartScale.h"

namespace tallowin::print {

// What a chart shows at the moment it is printed, read out of the workbook:
// its title, each series' values, the category labels, and the value axis
// as it is set. A page may be painted after the workbook moved on (the next
// student picked, the workbook closed), so painting goes by this copy.
struct ChartPicture {
  // The sheet and the chart object it stands for: the pages of one run
  // that show the same chart share its scale.
  std::string sheetName;
  std::string chartName;
  std::string title;  // empty when the chart shows none
  std::vector<std::vector<std::optional<double>>> series;
  std::vector<std::string> categories;  // of the first series
  AxisSettings axis;

  // The scale this picture needs on its own (a fixed scale grown to show
  // every mark, else one chosen from the values).
  AxisScale ownScale() const;
  // The lowest and the highest value of all series, when there is one.
  std::optional<std::pair<double, double>> valueRange() const;
};

ChartPicture chartPicture(host::Chart& chart);

}  // namespace tallowin::print
