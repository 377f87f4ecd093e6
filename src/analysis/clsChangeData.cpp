#include "analysis/clsChangeData.h"

#include "analysis/GrowthChartNames.h"
#include "frame/LayoutCells.h"
#include "frame/SheetProtection.h"
#include "host/Host.h"

namespace tallowin::analysis {
namespace {

// Standard scores lie around 0; raw and converted scores are shown on 0 to
// 120 whatever the tests' full marks.
void scaleForStandardScores(host::Axis& axis) {
  axis.MinimumScale(-5);
  axis.MaximumScale(5);
  axis.MajorUnit(1);
  axis.Crosses(host::xlAxisCrossesCustom);
  axis.CrossesAt(-5);
  axis.ReversePlotOrder(false);
  axis.ScaleType(host::xlScaleLinear);
  axis.DisplayUnit(host::xlNone);
}

void scaleForMarks(host::Axis& axis) {
  axis.MinimumScale(0);
  axis.MaximumScale(120);
  axis.MinorUnit(2);
  axis.MajorUnit(10);
  axis.Crosses(host::xlAxisCrossesCustom);
  axis.CrossesAt(0);
}

}  // namespace

void clsChangeData::ChangeData() {
  host::Application& app = host::attach();
  host::Workbook& book = app.ActiveWorkbook();
  host::Worksheet& active = app.ActiveSheet();
  layout::unprotectAsGrowthChart(active);  // 1.

  active.ChartObjects(layout::kGrowthChartObject).Activate();  // 2.
  host::Axis& axis = app.ActiveChart().Axes(host::xlValue);
  axis.Select();

  host::Worksheet& growth = layout::sheet(book, layout::kGrowthChart);  // 3.
  if (growth.Range(layout::kChosenSheet).Value() == host::Variant(layout::kStandardScore))
    scaleForStandardScores(axis);
  else
    scaleForMarks(axis);

  defineStudentName(book);                          // 4.
  growth.Range(layout::kChosenSheet).Select();      // 5.
  layout::protectAsGrowthChart(app.ActiveSheet());  // 6.
}

}  // namespace tallowin::analysis
