// The Overall Statistics report, set up on the sheet itself: its page, its
// title, and its protection under each host-version marker.
#include <gtest/gtest.h>

#include "frame/SheetProtection.h"
#include "report_workbook.h"
#include "reports/clsPrintReport.h"
#include "support/host_errors.h"

namespace tallowin::reports {
namespace {

using host::ScriptedAnswer;
using host::Variant;

TEST(PrintZttj, SetsUpTheSheetInPlace) {
  ReportWorkbook w;
  host::Worksheet& statistics = w.statistics();
  const double widthC = statistics.Columns(3).ColumnWidth();
  w.report().Range("A1").Value("上次的报表");
  w.answer({ScriptedAnswer::pressing(host::vbNo), ScriptedAnswer::pressing(host::vbNo)});
  clsPrintReport().PrintZttj();

  const host::PageSetup& page = statistics.PageSetup();
  EXPECT_EQ(page.PrintTitleRows(), "$1:$2");
  EXPECT_EQ(page.PrintTitleColumns(), "$A:$B");
  EXPECT_EQ(page.LeftFooter(), "&\"宋体,倾斜\"&6Tallowin");
  EXPECT_EQ(page.RightFooter(), "&6页码: &P/&N ");
  EXPECT_NEAR(page.LeftMargin(), 1.5 * 72 / 2.54, 1e-9);
  EXPECT_NEAR(page.FooterMargin(), 1.0 * 72 / 2.54, 1e-9);
  EXPECT_EQ(page.Orientation(), host::xlPortrait);
  EXPECT_EQ(page.PaperSize(), host::xlPaperA4);
  EXPECT_EQ(page.Zoom(), Variant(100.0));
  EXPECT_TRUE(page.BlackAndWhite());

  // The title across A1:E1 for three tests, in 华文中宋 14.
  EXPECT_EQ(statistics.Range("E1").HorizontalAlignment(), host::xlCenterAcrossSelection);
  EXPECT_NE(statistics.Range("F1").HorizontalAlignment(), host::xlCenterAcrossSelection);
  EXPECT_EQ(statistics.Range("A1").Font().Name(), "华文中宋");
  EXPECT_EQ(statistics.Range("A1").Font().Size(), 14);

  // Nothing copied, no column narrowed, the Report sheet left as it was.
  EXPECT_EQ(statistics.Columns(3).ColumnWidth(), widthC);
  EXPECT_EQ(w.report().Range("A1").Value(), Variant("上次的报表"));
  EXPECT_EQ(&w.app.ActiveSheet(), &statistics);
  EXPECT_EQ(w.app.Selection().range().Address(), "$A$1");
  EXPECT_TRUE(w.app.ScreenUpdating());
}

TEST(PrintZttj, PrintsTheStatisticsSheet) {
  ReportWorkbook w;
  w.answer({ScriptedAnswer::pressing(host::vbYes), ScriptedAnswer::pressing(host::vbYes)});
  clsPrintReport().PrintZttj();
  ASSERT_EQ(w.printer->jobs().size(), 1u);
  const host::PrintJob& job = w.printer->jobs().front();
  EXPECT_EQ(job.sheetName, "整体统计");
  EXPECT_EQ(host::titleOf(job), "整体统计");
  EXPECT_EQ(job.pageSetup.zoom, std::nullopt);  // fitted to one page
  EXPECT_EQ(job.pageSetup.fitToPagesWide, 1);
  EXPECT_EQ(job.pageSetup.fitToPagesTall, 1);
  EXPECT_TRUE(job.pageSetup.blackAndWhite);
}

// Under "2k3" the protection allows the formatting, so it is never lifted:
// a sheet protected with another password still gets its report.
TEST(PrintZttj, Marker2003KeepsTheSheetProtected) {
  ReportWorkbook w;
  host::Worksheet& statistics = w.statistics();
  statistics.Unprotect(w.sheetPassword());
  statistics.Protect(layout::overallStatisticsProtection(false, "另一个密码"));
  w.answer({ScriptedAnswer::pressing(host::vbNo), ScriptedAnswer::pressing(host::vbNo)});
  clsPrintReport().PrintZttj();
  EXPECT_EQ(statistics.Range("E1").HorizontalAlignment(), host::xlCenterAcrossSelection);
  EXPECT_TRUE(statistics.ProtectContents());
  EXPECT_EQ(host::errorNumber([&] { statistics.Unprotect(w.sheetPassword()); }), host::kRefused);
  EXPECT_EQ(host::errorNumber([&] { statistics.Unprotect("另一个密码"); }), 0);
}

// Under "2k" the protection takes no "Allow" options: it is lifted for the
// set-up and given back afterwards, password and drawing objects as before.
TEST(PrintZttj, Marker2000LiftsAndRestoresTheProtection) {
  ReportWorkbook w(40, 3, "9.0");
  host::Worksheet& statistics = w.statistics();
  ASSERT_EQ(w.settings().Range("G2").Value(), Variant("2k"));
  const host::SheetProtection before = statistics.protection();
  ASSERT_TRUE(statistics.ProtectContents());
  w.answer({ScriptedAnswer::pressing(host::vbNo), ScriptedAnswer::pressing(host::vbNo)});
  clsPrintReport().PrintZttj();
  EXPECT_EQ(statistics.Range("E1").HorizontalAlignment(), host::xlCenterAcrossSelection);
  EXPECT_TRUE(statistics.ProtectContents());
  EXPECT_TRUE(statistics.ProtectDrawingObjects());
  host::SheetProtection after = statistics.protection();
  after.password = before.password;  // salted anew by each Protect
  EXPECT_EQ(after, before);
  EXPECT_EQ(host::errorNumber([&] { statistics.Unprotect(w.sheetPassword()); }), 0);
}

// With the "2k" marker and a sheet whose protection the add-in cannot lift,
// the host's refusal ends the report before anything is set up.
TEST(PrintZttj, Marker2000WithAnotherPasswordEndsAtTheUnprotect) {
  ReportWorkbook w(5, 1, "9.0");
  host::Worksheet& statistics = w.statistics();
  statistics.Unprotect(w.sheetPassword());
  statistics.Protect({.Password = "另一个密码", .DrawingObjects = true});
  EXPECT_EQ(host::errorNumber([] { clsPrintReport().PrintZttj(); }), host::kRefused);
  EXPECT_FALSE(statistics.PageSetup().BlackAndWhite());
  EXPECT_TRUE(w.transcript().empty());
}

}  // namespace
}  // namespace tallowin::reports
