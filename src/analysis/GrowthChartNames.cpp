#include "analysis/GrowthChartNames.h"

#include <string>

#include <fmt/format.h>

#include "frame/Convert.h"
#include "frame/LayoutCells.h"

namespace tallowin::analysis {

void defineStudentName(host::Workbook& book) {
  const std::string chosen =
      convert::valueText(layout::sheet(book, layout::kGrowthChart).Range(layout::kChosenSheet).Value());
  book.Names().Add({.Name = std::string(layout::kStudentName),
                    .RefersToR1C1 = fmt::format("=OFFSET({}!R2C1,{}!R2C1,0,1,2)", chosen, layout::kGrowthChart)});
}

void defineMarksName(host::Workbook& book, int tests) {
  book.Names().Add({.Name = std::string(layout::kMarksName),
                    .RefersToR1C1 = fmt::format("=OFFSET({},,2,,{})", layout::kStudentName, tests)});
}

std::string chartCategories(int tests) {
  return fmt::format("={}!R{}C{}:R{}C{}", layout::kRawScore, layout::kHeadingRow, layout::scoreCol(1),
                     layout::kHeadingRow, layout::scoreCol(tests));
}

}  // namespace tallowin::analysis
