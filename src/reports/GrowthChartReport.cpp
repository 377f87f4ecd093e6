// clsPrintReport.PrintChart: the Growth Chart sheet on one landscape A4 page
// per student. The chart shows the student whose position stands in A2, so
// each page is A2 written, then the sheet printed.
#include <string>

#include "frame/Convert.h"
#include "frame/LayoutCells.h"
#include "frame/ReportPage.h"
#include "host/Host.h"
#include "reports/clsPrintReport.h"

namespace tallowin::reports {
namespace {

constexpr const char* kRangeQuestion =
    "要打印全班学生，还是某个学生的成长图？打印全班学生请点【是】，打印某个学生请点【否】。";
constexpr const char* kRangeTitle = "选择打印范围";
constexpr const char* kNamePrompt = "请输入要打印的学生姓名：";
constexpr const char* kNameTitle = "指定学生";
constexpr const char* kNotFound = "未找到指定的学生！请确保学生姓名与“试卷分”表中的一致。";

constexpr double kChartHeaderFooterInches = 0.511811023622047;  // 1.3 cm

// The Raw Score row of the student at `position` (1 for the first).
int studentRow(int position) { return layout::kFirstStudentRow + position - 1; }

}  // namespace

void clsPrintReport::PrintChart() {
  host::Application& app = host::attach();
  host::Workbook& book = app.ActiveWorkbook();
  host::Worksheet& chart = layout::sheet(book, layout::kGrowthChart);
  chart.Activate();  // 1.

  const int range = host::MsgBox(kRangeQuestion, host::vbYesNoCancel, std::string(kRangeTitle));  // 2.
  if (range != host::vbYes && range != host::vbNo) return;

  app.ScreenUpdating(false);  // 3.
  setChartPage(app, chart.PageSetup());
  const int students = layout::lastStudentRow(book) - layout::kFirstStudentRow + 1;
  app.ScreenUpdating(true);

  if (range == host::vbYes) {  // 4.
    for (int i = 1; i <= students; ++i) printStudent(app, chart, i);
    return;
  }
  printOneStudent(app, book, chart, students);  // 5., 6.
}

// Always one page: the print area, landscape, fitted.
void clsPrintReport::setChartPage(host::Application& app, host::PageSetup& page) {
  const double margin = app.InchesToPoints(frame::kReportMarginInches);
  const double headerFooter = app.InchesToPoints(kChartHeaderFooterInches);
  page.PrintArea(layout::kChartPrintArea);
  page.LeftFooter(frame::kReportLeftFooter);
  page.LeftMargin(margin);
  page.RightMargin(margin);
  page.TopMargin(margin);
  page.BottomMargin(margin);
  page.HeaderMargin(headerFooter);
  page.FooterMargin(headerFooter);
  page.CenterHorizontally(true);
  page.Orientation(host::xlLandscape);
  page.PaperSize(host::xlPaperA4);
  frame::fitToOnePage(page);
}

void clsPrintReport::printStudent(host::Application& app, host::Worksheet& chart, int position) {
  chart.Range(layout::kPickedStudent).Value(position);
  app.ActiveWindow().SelectedSheets().PrintOut(1, true, layout::kGrowthChart);
}

// The first student whose name is the answer exactly, as the name cell
// shows it (a number typed as a name matches its digits; nothing is trimmed
// and case counts). Cancel and an empty answer end silently.
void clsPrintReport::printOneStudent(host::Application& app, host::Workbook& book, host::Worksheet& chart,
                                     int students) {
  const std::string name = host::InputBox(kNamePrompt, kNameTitle);
  if (name.empty()) return;
  host::Worksheet& raw = layout::sheet(book, layout::kRawScore);
  for (int i = 1; i <= students; ++i) {
    if (convert::valueText(raw.Cells(studentRow(i), layout::kNameCol).Value()) == name) {
      printStudent(app, chart, i);
      return;
    }
  }
  host::MsgBox(kNotFound, host::vbOKOnly);
}

}  // namespace tallowin::reports
