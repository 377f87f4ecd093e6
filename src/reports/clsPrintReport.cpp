// The table reports of clsPrintReport; the growth chart report is in
// reports/GrowthChartReport.cpp.
#include "reports/clsPrintReport.h"

#include "frame/LayoutCells.h"
#include "frame/ReportPage.h"
#include "frame/SheetProtection.h"
#include "host/Host.h"

namespace tallowin::reports {
namespace {

constexpr double kReportColumnWidth = 6;
constexpr const char* kTitleCell = "A1";
constexpr const char* kTitleFont = "华文中宋";
constexpr double kTitleFontSize = 14;
constexpr const char* kTableFont = "宋体";
constexpr double kTableFontSize = 10;

// Every table report repeats the number and name columns and stands upright.
frame::ReportPageOptions tablePage() {
  return {.titleColumns = frame::kReportTitleColumns, .orientation = host::xlPortrait};
}

}  // namespace

void clsPrintReport::FontTable(const host::Range& fw) {
  fw.HorizontalAlignment(host::xlCenter);  // 1.
  fw.VerticalAlignment(host::xlCenter);
  fw.WrapText(false);  // 2.
  fw.ShrinkToFit(true);
  fw.Font().Name(kTableFont);  // 3.
  fw.Font().Size(kTableFontSize);
  frame::boxTable(fw);  // 4.
}

void clsPrintReport::PrintSJF() { copyReport(layout::kRawScore, layout::scoreCol); }
void clsPrintReport::PrintZSF() { copyReport(layout::kConvertedScore, layout::scoreCol); }
void clsPrintReport::PrintBZF() { copyReport(layout::kStandardScore, layout::scoreCol); }
void clsPrintReport::PrintXkmc() { copyReport(layout::kSubjectRank, layout::rankCol); }

// The source sheet copied whole onto the Report sheet and laid out there;
// the source itself stays as it was.
void clsPrintReport::copyReport(std::string_view sourceName, LastColumn lastColumn) {
  host::Application& app = host::attach();
  host::Workbook& book = app.ActiveWorkbook();
  app.ScreenUpdating(false);  // 1.
  host::Worksheet& report = layout::sheet(book, layout::kReport);
  report.Cells().Delete();  // 2.

  const int lastCol = lastColumn(layout::countTests(book));  // 3.
  const int lastRow = layout::lastStudentRow(book);

  host::Worksheet& source = layout::sheet(book, sourceName);  // 4.
  source.Select();
  source.Cells().Copy();
  report.Select();
  report.Cells().Select();
  report.Paste();
  app.CutCopyMode(false);

  app.Selection().range().ColumnWidth(kReportColumnWidth);                                                         // 5.
  frame::setReportPage(app, report.PageSetup(), tablePage());                                                      // 6.
  centreTitle(report, lastCol);                                                                                    // 7.
  FontTable(report.Range(report.Cells(layout::kHeadingRow, layout::kNumberCol), report.Cells(lastRow, lastCol)));  // 8.
  report.Range(kTitleCell).Select();                                                                               // 9.
  app.ScreenUpdating(true);
  askFitAndPrint(app, sourceName);  // 10., 11.
}

// The Overall Statistics sheet set up where it stands: under the 2000 host
// its protection is lifted for the set-up, elsewhere the sheet stays
// protected and its protection allows the formatting.
void clsPrintReport::PrintZttj() {
  host::Application& app = host::attach();
  host::Workbook& book = app.ActiveWorkbook();
  app.ScreenUpdating(false);  // 1.
  const int lastCol = layout::scoreCol(layout::countTests(book));

  host::Worksheet& statistics = layout::sheet(book, layout::kOverallStatistics);  // 2.
  statistics.Select();
  if (layout::isMarker2000(book)) layout::unprotectOverallStatistics(book);

  frame::ReportPageOptions options = tablePage();  // 3.
  options.blackAndWhite = true;
  frame::setReportPage(app, statistics.PageSetup(), options);
  centreTitle(statistics, lastCol);  // 4.

  statistics.Range(kTitleCell).Select();  // 5.
  if (layout::isMarker2000(book)) layout::protectOverallStatistics(book);
  app.ScreenUpdating(true);  // 6.
  askFitAndPrint(app, layout::kOverallStatistics);
}

// The title in A1 centred across row 1 up to the table's last column.
void clsPrintReport::centreTitle(host::Worksheet& sheet, int lastCol) {
  sheet.Range(sheet.Cells(layout::kTitleRow, 1), sheet.Cells(layout::kTitleRow, lastCol))
      .HorizontalAlignment(host::xlCenterAcrossSelection);
  const host::Range title = sheet.Range(kTitleCell);
  title.Font().Name(kTitleFont);
  title.Font().Size(kTitleFontSize);
}

// No to either question is no failure: the report stays set up, unprinted.
void clsPrintReport::askFitAndPrint(host::Application& app, std::string_view report) {
  frame::askFitToOnePage(app);
  frame::askPrintNow(app, report);
}

}  // namespace tallowin::reports
