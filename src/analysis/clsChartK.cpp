#include "analysis/clsChartK.h"

#include <string>

#include <fmt/format.h>

#include "analysis/GrowthChartNames.h"
#include "frame/LayoutCells.h"
#include "frame/SheetProtection.h"
#include "host/Host.h"

namespace tallowin::analysis {
namespace {

// The picked student's cell (A2) as both controls link to it.
constexpr const char* kLinkedCell = "$A$2";

}  // namespace

void clsChartK::ChartK() {
  host::Application& app = host::attach();
  host::Workbook& book = app.ActiveWorkbook();
  host::Worksheet& settings = layout::settings(book);
  settings.Select();  // 1.
  const int tests = layout::countTests(book, layout::kTestNameCol);

  host::Worksheet& growth = layout::sheet(book, layout::kGrowthChart);
  growth.Select();  // 2.
  layout::unprotectGrowthChart(book);

  growth.Shapes()(layout::kStudentScrollBar).Select();  // 3.
  host::Shape& bar = app.Selection().shape();
  bar.Min(1);
  const int last = layout::lastStudentRow(book);  // every student row, below an empty name row too
  bar.Max(last - layout::kFirstStudentRow + 1);
  bar.SmallChange(1);
  bar.LargeChange(10);
  bar.LinkedCell(kLinkedCell);
  bar.Display3DShading(true);

  growth.Shapes()(layout::kStudentListBox).Select();  // 4.
  host::Shape& list = app.Selection().shape();
  list.ListFillRange(fmt::format("{}!$B${}:$B${}", layout::kRawScore, layout::kFirstStudentRow, last));
  list.LinkedCell(kLinkedCell);
  list.MultiSelect(host::xlNone);
  list.Display3DShading(true);

  defineStudentName(book);       // 5.
  defineMarksName(book, tests);  // 6.

  growth.ChartObjects(layout::kGrowthChartObject).Activate();  // 7.
  app.ActiveChart().PlotArea().Select();
  app.ActiveChart().SeriesCollection(1).XValues(chartCategories(tests));

  layout::protectGrowthChart(book);             // 8.
  growth.Range(layout::kChosenSheet).Select();  // 9.
}

}  // namespace tallowin::analysis
