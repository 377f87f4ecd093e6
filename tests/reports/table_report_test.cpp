// The copying table reports: the source sheet copied onto the Report sheet,
// its columns narrowed, the A4 page, the title, the table format, and the
// two questions.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "report_workbook.h"
#include "reports/clsPrintReport.h"

namespace tallowin::reports {
namespace {

using host::ScriptedAnswer;
using host::Variant;

constexpr double kCm = 72 / 2.54;  // points

void answerNoToBoth(ReportWorkbook& w) {
  w.answer({ScriptedAnswer::pressing(host::vbNo), ScriptedAnswer::pressing(host::vbNo)});
}

struct Line {
  const char* cell;
  host::XlBordersIndex edge;
  int lineStyle;
  int weight;
};

void expectLines(host::Worksheet& sheet, std::initializer_list<Line> lines) {
  for (const Line& line : lines) {
    const host::Border border = sheet.Range(line.cell).Borders(line.edge);
    EXPECT_EQ(border.LineStyle(), line.lineStyle) << line.cell << " edge " << line.edge;
    if (line.lineStyle == host::xlLineStyleNone) continue;
    EXPECT_EQ(border.Weight(), line.weight) << line.cell << " edge " << line.edge;
    EXPECT_EQ(border.ColorIndex(), host::xlColorIndexAutomatic) << line.cell << " edge " << line.edge;
  }
}

constexpr int kNone = host::xlLineStyleNone;
constexpr int kLine = host::xlContinuous;

TEST(PrintSJF, ThreeTestsFortyStudentsFormatA2ToE42) {
  ReportWorkbook w;
  answerNoToBoth(w);
  clsPrintReport().PrintSJF();
  host::Worksheet& report = w.report();

  // The frame round A2:E42 and the hairlines inside; nothing beyond.
  expectLines(report, {
                          {"A2", host::xlEdgeLeft, kLine, host::xlThin},
                          {"A2", host::xlEdgeTop, kLine, host::xlThin},
                          {"E42", host::xlEdgeRight, kLine, host::xlThin},
                          {"E42", host::xlEdgeBottom, kLine, host::xlThin},
                          {"C20", host::xlEdgeLeft, kLine, host::xlHairline},
                          {"C20", host::xlEdgeTop, kLine, host::xlHairline},
                          {"E3", host::xlEdgeTop, kLine, host::xlHairline},
                          {"F20", host::xlEdgeLeft, kLine, host::xlThin},  // E20's right edge
                          {"F20", host::xlEdgeRight, kNone, 0},
                          {"A43", host::xlEdgeTop, kLine, host::xlThin},  // A42's bottom edge
                          {"A43", host::xlEdgeBottom, kNone, 0},
                      });
  for (const char* cell : {"A2", "B3", "E42", "C20"}) {
    const host::Range r = report.Range(cell);
    EXPECT_EQ(r.HorizontalAlignment(), host::xlCenter) << cell;
    EXPECT_EQ(r.VerticalAlignment(), host::xlCenter) << cell;
    EXPECT_FALSE(r.WrapText()) << cell;
    EXPECT_TRUE(r.ShrinkToFit()) << cell;
    EXPECT_EQ(r.Font().Name(), "宋体") << cell;
    EXPECT_EQ(r.Font().Size(), 10) << cell;
  }
  for (const char* cell : {"A43", "F3"}) EXPECT_FALSE(report.Range(cell).ShrinkToFit()) << cell;

  // The title centred across A1:E1 in 华文中宋 14.
  for (const char* cell : {"A1", "C1", "E1"})
    EXPECT_EQ(report.Range(cell).HorizontalAlignment(), host::xlCenterAcrossSelection) << cell;
  EXPECT_NE(report.Range("F1").HorizontalAlignment(), host::xlCenterAcrossSelection);
  EXPECT_EQ(report.Range("A1").Font().Name(), "华文中宋");
  EXPECT_EQ(report.Range("A1").Font().Size(), 14);

  // The Report sheet left active, A1 selected, the screen updating again.
  EXPECT_EQ(&w.app.ActiveSheet(), &report);
  EXPECT_EQ(w.app.Selection().range().Address(), "$A$1");
  EXPECT_TRUE(w.app.ScreenUpdating());
  EXPECT_EQ(w.app.CutCopyMode(), 0);
}

TEST(PrintSJF, CopiesTheSheetAndLeavesTheSourceAlone) {
  ReportWorkbook w;
  const double sourceWidth = w.raw().Columns(1).ColumnWidth();
  answerNoToBoth(w);
  clsPrintReport().PrintSJF();
  host::Worksheet& report = w.report();

  EXPECT_EQ(report.Range("A1").Value(), Variant("初一（3）班语文科成绩登记表"));
  EXPECT_EQ(report.Range("B2").Value(), Variant("姓名"));
  EXPECT_EQ(report.Range("E2").Value(), Variant("第3次考试"));
  EXPECT_EQ(report.Range("B42").Value(), Variant("学生40"));
  EXPECT_EQ(report.Range("E42").Value(), Variant(93.0));  // 50 + 40 + 3
  for (int col : {1, 2, 5, 6, 30}) EXPECT_EQ(report.Columns(col).ColumnWidth(), 6) << "column " << col;

  EXPECT_EQ(w.raw().Columns(1).ColumnWidth(), sourceWidth);
  EXPECT_FALSE(w.raw().Range("C20").ShrinkToFit());
  EXPECT_EQ(w.raw().Range("C20").Borders(host::xlEdgeLeft).LineStyle(), kNone);
}

TEST(PrintSJF, PageSetUpForA4) {
  ReportWorkbook w;
  answerNoToBoth(w);
  clsPrintReport().PrintSJF();
  const host::PageSetup& page = w.report().PageSetup();
  EXPECT_EQ(page.PrintTitleRows(), "$1:$2");
  EXPECT_EQ(page.PrintTitleColumns(), "$A:$B");
  EXPECT_EQ(page.LeftFooter(), "&\"宋体,倾斜\"&6Tallowin");
  EXPECT_EQ(page.RightFooter(), "&6页码: &P/&N ");
  for (double margin : {page.LeftMargin(), page.RightMargin(), page.TopMargin(), page.BottomMargin()})
    EXPECT_NEAR(margin, 1.5 * kCm, 1e-9);
  EXPECT_NEAR(page.HeaderMargin(), 1.0 * kCm, 1e-9);
  EXPECT_NEAR(page.FooterMargin(), 1.0 * kCm, 1e-9);
  EXPECT_TRUE(page.CenterHorizontally());
  EXPECT_EQ(page.Orientation(), host::xlPortrait);
  EXPECT_EQ(page.PaperSize(), host::xlPaperA4);
  EXPECT_EQ(page.Zoom(), Variant(100.0));
  EXPECT_FALSE(page.BlackAndWhite());
}

// Each copying report: its source, and how far right its table reaches with
// three tests (one column a test, two on the Subject Rank sheet).
struct CopyCase {
  const char* method;
  std::function<void()> run;
  std::string_view source;
  const char* lastCell;       // the table's bottom right cell
  const char* beyondRight;    // the cell right of the table's right edge
  const char* lastTitleCell;  // the title is centred across row 1 up to here

  friend void PrintTo(const CopyCase& c, std::ostream* out) { *out << c.method; }
};

class CopyingReport : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyingReport, FormatsItsSourceUpToItsLastColumn) {
  const CopyCase& c = GetParam();
  ReportWorkbook w;
  w.sheet(c.source).Range("A1").Value(std::string(c.source) + "的标题");
  answerNoToBoth(w);
  c.run();
  host::Worksheet& report = w.report();
  EXPECT_EQ(report.Range("A1").Value(), Variant(std::string(c.source) + "的标题"));
  expectLines(report, {{c.lastCell, host::xlEdgeRight, kLine, host::xlThin},
                       {c.lastCell, host::xlEdgeBottom, kLine, host::xlThin},
                       {c.beyondRight, host::xlEdgeRight, kNone, 0}});
  EXPECT_EQ(report.Range(c.lastTitleCell).HorizontalAlignment(), host::xlCenterAcrossSelection);
  EXPECT_NE(report.Range(c.lastTitleCell).Offset(0, 1).HorizontalAlignment(), host::xlCenterAcrossSelection);
}

// Every copying report is laid out on the Report sheet, but its print job
// goes by the report it holds: the source sheet's name.
TEST_P(CopyingReport, PrintsAJobTitledAfterItsSource) {
  const CopyCase& c = GetParam();
  ReportWorkbook w;
  w.answer({ScriptedAnswer::pressing(host::vbNo), ScriptedAnswer::pressing(host::vbYes)});
  c.run();
  ASSERT_EQ(w.printer->jobs().size(), 1u);
  const host::PrintJob& job = w.printer->jobs().front();
  EXPECT_EQ(job.sheetName, layout::kReport);
  EXPECT_EQ(job.title, c.source);
  EXPECT_EQ(host::titleOf(job), c.source);
}

INSTANTIATE_TEST_SUITE_P(
    EachSource, CopyingReport,
    ::testing::Values(
        CopyCase{"PrintSJF", [] { clsPrintReport().PrintSJF(); }, layout::kRawScore, "E42", "F42", "E1"},
        CopyCase{"PrintZSF", [] { clsPrintReport().PrintZSF(); }, layout::kConvertedScore, "E42", "F42", "E1"},
        CopyCase{"PrintBZF", [] { clsPrintReport().PrintBZF(); }, layout::kStandardScore, "E42", "F42", "E1"},
        CopyCase{"PrintXkmc", [] { clsPrintReport().PrintXkmc(); }, layout::kSubjectRank, "H42", "I42", "H1"}),
    [](const ::testing::TestParamInfo<CopyCase>& param) { return std::string(param.param.method); });

TEST(PrintReport, AGapInTheTestListEndsTheCount) {
  ReportWorkbook w;
  layout::unprotectSettings(w.book);
  w.settings().Range("A12").ClearContents();  // tests 1 and 3 are listed, 2 is not
  layout::protectSettings(w.book);
  answerNoToBoth(w);
  clsPrintReport().PrintSJF();
  expectLines(w.report(), {{"C20", host::xlEdgeRight, kLine, host::xlThin}, {"D20", host::xlEdgeRight, kNone, 0}});
}

TEST(PrintReport, ALaterReportReplacesTheReportSheet) {
  ReportWorkbook w;
  w.report().Range("Z100").Value("对比分析留下的");
  answerNoToBoth(w);
  clsPrintReport().PrintXkmc();
  answerNoToBoth(w);
  clsPrintReport().PrintZSF();
  host::Worksheet& report = w.report();
  EXPECT_EQ(report.Range("Z100").Value(), Variant(""));
  expectLines(report, {{"E20", host::xlEdgeRight, kLine, host::xlThin}, {"G20", host::xlEdgeRight, kNone, 0}});
  EXPECT_FALSE(report.Range("G20").ShrinkToFit());
}

// The two questions: Yes and No boxes with the product's title; only Yes
// fits the page or prints, and the report stays set up either way.
TEST(PrintReport, FitAndPrintQuestions) {
  struct Case {
    int fit;
    int print;
    bool fitted;
    bool printed;
  };
  for (const Case& c : {Case{host::vbNo, host::vbNo, false, false}, Case{host::vbYes, host::vbNo, true, false},
                        Case{host::vbNo, host::vbYes, false, true}, Case{host::vbYes, host::vbYes, true, true}}) {
    ReportWorkbook w;
    w.answer({ScriptedAnswer::pressing(c.fit), ScriptedAnswer::pressing(c.print)});
    clsPrintReport().PrintSJF();
    const std::string what = std::to_string(c.fit) + "/" + std::to_string(c.print);

    ASSERT_EQ(w.transcript().size(), 2u) << what;
    EXPECT_EQ(w.transcript()[0].prompt, "你需要将数据缩放到一张A4纸中吗？") << what;
    EXPECT_EQ(w.transcript()[1].prompt, "你需要立即打印出来吗？") << what;
    for (const host::PromptRecord& box : w.transcript()) {
      EXPECT_EQ(box.flags, host::vbYesNo) << what;
      EXPECT_EQ(box.title, "Tallowin") << what;
    }

    const host::PageSetup& page = w.report().PageSetup();
    EXPECT_EQ(page.Zoom(), c.fitted ? Variant(false) : Variant(100.0)) << what;
    if (c.fitted) {
      EXPECT_EQ(page.FitToPagesWide(), Variant(1.0)) << what;
      EXPECT_EQ(page.FitToPagesTall(), Variant(1.0)) << what;
    }
    EXPECT_EQ(page.PrintTitleColumns(), "$A:$B") << what;
    ASSERT_EQ(w.printer->jobs().size(), c.printed ? 1u : 0u) << what;
    if (!c.printed) continue;
    const host::PrintJob& job = w.printer->jobs().front();
    EXPECT_EQ(job.sheetName, "报表") << what;
    EXPECT_EQ(job.copies, 1) << what;
    EXPECT_TRUE(job.collate) << what;
    EXPECT_EQ(job.pageSetup, page.values()) << what;
    ASSERT_EQ(job.areas.size(), 1u) << what;
    EXPECT_TRUE(job.areas.front().contains(engine::Area{1, 1, 42, 5})) << what;
  }
}

TEST(FontTable, FormatsTheRangeGiven) {
  ReportWorkbook w(3, 1);
  host::Worksheet& report = w.report();
  clsPrintReport().FontTable(report.Range("B2:C3"));
  expectLines(report, {{"B2", host::xlEdgeLeft, kLine, host::xlThin},
                       {"C3", host::xlEdgeBottom, kLine, host::xlThin},
                       {"C2", host::xlEdgeLeft, kLine, host::xlHairline},
                       {"B3", host::xlEdgeTop, kLine, host::xlHairline},
                       {"A2", host::xlEdgeLeft, kNone, 0}});
  EXPECT_TRUE(report.Range("C3").ShrinkToFit());
  EXPECT_FALSE(report.Range("D3").ShrinkToFit());
  EXPECT_EQ(report.Range("C3").Font().Name(), "宋体");
  EXPECT_TRUE(w.transcript().empty());
}

}  // namespace
}  // namespace tallowin::reports
