// Printed PDFs of formatted sheets, read back with pdfinfo and pdftotext:
// pages, paper, repeated headings, footers, fitting, hidden rows, charts and
// the text of each page as written.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>

#include "frame/ReportPage.h"
#include "host/Host.h"
#include "pdf_tools.h"
#include "print/PdfPrinter.h"
#include "reports/clsPrintReport.h"
#include "support/host_errors.h"

namespace tallowin::print {
namespace {

using testing::filesIn;
using testing::freshFolder;
using testing::pageCount;
using testing::pageSize;
using testing::pageText;

constexpr const char* kA4Portrait = "595.276 x 841.89";
constexpr const char* kA4Landscape = "841.89 x 595.276";

std::string studentName(int i) { return fmt::format("学生{:03}", i); }

// A class workbook's Report sheet as the table reports leave it: the title
// centred across A1:E1 in 华文中宋 14, headings in row 2, one student a row,
// the table in 宋体 10, centred, shrunk to fit, a thin frame and hairlines,
// columns 6 wide, and the reports' page set-up, made by the reports' own
// helpers.
struct ReportFixture {
  std::filesystem::path folder = freshFolder();
  std::shared_ptr<PdfPrinter> printer = std::make_shared<PdfPrinter>(folder);
  host::Application app{host::Settings(), host::Services{.printer = printer}};
  host::RunningApplication running{app};
  host::Workbook& book = app.Workbooks().Add("班级.xlsx");
  host::Worksheet& sheet = book.addSheet("报表");

  explicit ReportFixture(int students) {
    sheet.Range("A1").Value("初一(3)班 语文 试卷分");
    const char* headings[] = {"学号", "姓名", "第1次", "第2次", "第3次"};
    for (int c = 0; c < 5; ++c) sheet.Cells(2, c + 1).Value(headings[c]);
    for (int i = 1; i <= students; ++i) {
      sheet.Cells(i + 2, 1).Value(i);
      sheet.Cells(i + 2, 2).Value(studentName(i));
      for (int k = 1; k <= 3; ++k) sheet.Cells(i + 2, k + 2).Value((i * 7 + k * 13) % 101);
    }
    sheet.Cells().ColumnWidth(6);
    const host::Range title = sheet.Range("A1:E1");
    title.HorizontalAlignment(host::xlCenterAcrossSelection);
    sheet.Range("A1").Font().Name("华文中宋");
    sheet.Range("A1").Font().Size(14);
    const host::Range table = sheet.Range(sheet.Cells(2, 1), sheet.Cells(students + 2, 5));
    reports::clsPrintReport().FontTable(table);
    frame::setReportPage(app, sheet.PageSetup(),
                         {.titleColumns = frame::kReportTitleColumns, .orientation = host::xlPortrait});
  }

  // Prints the sheet and ends the run: the one PDF it wrote.
  std::filesystem::path printOnce() {
    sheet.Cells().PrintOut(1, true);
    return finish();
  }
  std::filesystem::path finish() {
    const std::vector<PrintedOutput> written = printer->finish();
    EXPECT_EQ(written.size(), 1u);
    return written.empty() ? std::filesystem::path() : written.front().file;
  }
};

// 120 students: rows 2 to 122 of 14.25 points, and the title row grown for
// its 14-point title to more than 15.85 points (a line of 14 points and the
// room a default row leaves), in 756.85 of room. Page 1 holds rows 1..52
// (students 1..50); pages 2 and 3 repeat rows 1:2 and hold 50 rows each:
// students 51..100, then 101..120.
TEST(RenderReport, PagesRepeatTheTitleAndHeadingsAndNumberTheFooter) {
  ReportFixture report(120);
  const std::filesystem::path pdf = report.printOnce();
  ASSERT_EQ(pageCount(pdf), 3);
  for (int page = 1; page <= 3; ++page) EXPECT_EQ(pageSize(pdf, page), kA4Portrait);

  const std::string first = pageText(pdf, 1);
  EXPECT_NE(first.find("初一(3)班 语文 试卷分"), std::string::npos) << first;
  EXPECT_NE(first.find("学号"), std::string::npos);
  EXPECT_NE(first.find(studentName(50)), std::string::npos);
  EXPECT_EQ(first.find(studentName(51)), std::string::npos);
  EXPECT_NE(first.find("Tallowin"), std::string::npos);
  EXPECT_NE(first.find("页码: 1/3"), std::string::npos) << first;

  const std::string second = pageText(pdf, 2);
  EXPECT_NE(second.find("初一(3)班 语文 试卷分"), std::string::npos) << second;
  EXPECT_NE(second.find("姓名"), std::string::npos);
  EXPECT_NE(second.find(studentName(51)), std::string::npos);
  EXPECT_NE(second.find(studentName(100)), std::string::npos);
  EXPECT_EQ(second.find(studentName(50)), std::string::npos);
  EXPECT_EQ(second.find(studentName(101)), std::string::npos);
  EXPECT_NE(second.find("页码: 2/3"), std::string::npos);

  const std::string third = pageText(pdf, 3);
  EXPECT_NE(third.find(studentName(101)), std::string::npos);
  EXPECT_NE(third.find(studentName(120)), std::string::npos);
  EXPECT_NE(third.find("页码: 3/3"), std::string::npos);
}

TEST(RenderReport, FitToOnePagePutsTheWholeClassOnOnePage) {
  ReportFixture report(120);
  report.sheet.PageSetup().Zoom(false);
  report.sheet.PageSetup().FitToPagesWide(1);
  report.sheet.PageSetup().FitToPagesTall(1);
  const std::filesystem::path pdf = report.printOnce();
  ASSERT_EQ(pageCount(pdf), 1);
  const std::string text = pageText(pdf, 1);
  EXPECT_NE(text.find(studentName(1)), std::string::npos);
  EXPECT_NE(text.find(studentName(120)), std::string::npos);
  EXPECT_NE(text.find("页码: 1/1"), std::string::npos);
}

TEST(RenderReport, HiddenRowsAreNotPrinted) {
  ReportFixture report(10);
  report.sheet.Rows(9).Hidden(true);  // 学生007
  const std::string text = pageText(report.printOnce(), 1);
  EXPECT_EQ(text.find(studentName(7)), std::string::npos) << text;
  EXPECT_NE(text.find(studentName(6)), std::string::npos);
  EXPECT_NE(text.find(studentName(8)), std::string::npos);
}

// The cells are read when the job is printed, not when the file is closed.
TEST(RenderReport, AJobPrintsTheCellsAsTheyWereWhenItWasPrinted) {
  ReportFixture report(3);
  report.sheet.Cells().PrintOut(1, true);
  report.sheet.Range("B3").Value("改过的名字");
  const std::string text = pageText(report.finish(), 1);
  EXPECT_NE(text.find(studentName(1)), std::string::npos);
  EXPECT_EQ(text.find("改过的名字"), std::string::npos);
}

// The jobs of one run go into one file, in order; the file appears only at
// the end, named after the first job's sheet and the time, and nothing else
// is left in the folder.
TEST(RenderReport, TheJobsOfOneRunMakeOneFile) {
  ReportFixture report(3);
  host::Worksheet& other = report.book.addSheet("成绩单");
  other.Range("A1").Value("另一张表");
  report.sheet.Cells().PrintOut(1, true);
  other.Cells().PrintOut(1, true);
  report.sheet.Cells().PrintOut(1, true);
  EXPECT_EQ(filesIn(report.folder).size(), 1u);  // only the hidden temporary file so far
  const std::vector<PrintedOutput> written = report.printer->finish();
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].pages, 3);
  const std::string name = written[0].file.filename().string();
  EXPECT_TRUE(std::regex_match(name, std::regex(R"(报表_\d{8}-\d{6}\.pdf)"))) << name;
  EXPECT_EQ(filesIn(report.folder), std::vector<std::string>{name});
  EXPECT_EQ(pageCount(written[0].file), 3);
  EXPECT_NE(pageText(written[0].file, 2).find("另一张表"), std::string::npos);
  EXPECT_NE(pageText(written[0].file, 3).find(studentName(1)), std::string::npos);
  EXPECT_TRUE(report.printer->finish().empty());  // nothing more was printed
}

TEST(RenderReport, ARunThatPrintsNothingWritesNoFile) {
  ReportFixture report(3);
  EXPECT_TRUE(report.printer->finish().empty());
  EXPECT_TRUE(filesIn(report.folder).empty());
}

TEST(RenderReport, AnAbandonedRunLeavesNoFileBehind) {
  ReportFixture report(3);
  {
    auto printer = std::make_shared<PdfPrinter>(report.folder);
    host::PrintJob job;
    job.sheetName = "报表";
    job.sheet = &report.sheet;
    job.pageSetup = report.sheet.PageSetup().values();
    job.areas = {engine::Area{1, 1, 5, 5}};
    printer->print(job);
  }
  EXPECT_TRUE(filesIn(report.folder).empty());
}

TEST(RenderReport, AFolderThatCannotBeMadeIsAClearError) {
  ReportFixture report(3);
  const std::filesystem::path blocker = report.folder / "一个文件";
  std::ofstream(blocker) << "x";
  auto printer = std::make_shared<PdfPrinter>(blocker / "打印");
  host::PrintJob job;
  job.sheetName = "报表";
  job.sheet = &report.sheet;
  job.pageSetup = report.sheet.PageSetup().values();
  job.areas = {engine::Area{1, 1, 5, 5}};
  EXPECT_EQ(host::errorNumber([&] { printer->print(job); }), host::kRefused);
  try {
    printer->print(job);
  } catch (const host::Error& e) {
    EXPECT_NE(std::string(e.what()).find("无法建立打印文件夹"), std::string::npos) << e.what();
  }
}

TEST(RenderReport, PrintingToANamedFileReplacesIt) {
  ReportFixture report(3);
  const std::filesystem::path target = report.folder / "试卷分.pdf";
  std::ofstream(target) << "old";
  auto printer = PdfPrinter::toFile(target);
  host::PrintJob job;
  job.sheetName = "报表";
  job.sheet = &report.sheet;
  job.pageSetup = report.sheet.PageSetup().values();
  job.areas = {engine::Area{1, 1, 5, 5}};
  printer->print(job);
  const std::vector<PrintedOutput> written = printer->finish();
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].file, std::filesystem::absolute(target));
  EXPECT_EQ(pageCount(target), 1);
  EXPECT_EQ(filesIn(report.folder), std::vector<std::string>{"试卷分.pdf"});
}

// The Growth Chart sheet: A1:L29 on one landscape page with the chart of the
// picked student's marks over the tests drawn over B2:L27.
TEST(RenderGrowthChart, PrintsTheChartOnOneLandscapePage) {
  ReportFixture fixture(0);
  host::Worksheet& sheet = fixture.book.addSheet("成长图");
  sheet.Range("F1").Value("学生成长图");
  sheet.Range("A2").Value(1);
  const char* tests[] = {"第1次", "第2次", "第3次", "第4次"};
  const double marks[] = {72, 85, 64, 98};
  for (int k = 0; k < 4; ++k) {
    sheet.Cells(31, k + 3).Value(tests[k]);
    sheet.Cells(32, k + 3).Value(marks[k]);
  }
  host::ChartObject& object = sheet.Shapes().addChart("图表 2", {36, 14.25, 480, 360});
  host::Chart& chart = object.Chart();
  chart.HasTitle(true);
  chart.ChartTitle().Text("张三的成绩");
  host::Series& series = chart.SeriesCollection().NewSeries();
  series.Values("=成长图!R32C3:R32C6");
  series.XValues("=成长图!R31C3:R31C6");
  host::Axis& axis = chart.Axes(host::xlValue);
  axis.MinimumScale(0);
  axis.MaximumScale(120);
  axis.MajorUnit(10);
  host::PageSetup& page = sheet.PageSetup();
  page.PrintArea("$A$1:$L$29");
  page.LeftFooter("&\"宋体,倾斜\"&6Tallowin");
  page.Orientation(host::xlLandscape);
  page.PaperSize(host::xlPaperA4);
  page.CenterHorizontally(true);
  page.Zoom(false);
  page.FitToPagesWide(1);
  page.FitToPagesTall(1);

  sheet.Cells().PrintOut(1, true);
  const std::filesystem::path pdf = fixture.finish();
  ASSERT_EQ(pageCount(pdf), 1);
  EXPECT_EQ(pageSize(pdf, 1), kA4Landscape);
  const std::string text = pageText(pdf, 1);
  for (const char* expected : {"学生成长图", "张三的成绩", "第1次", "第4次", "120", "110", "Tallowin"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  EXPECT_EQ(text.find("98"), std::string::npos);  // the marks' cells lie outside the print area
}

TEST(PdfStem, NamesTheFileAfterTheSheetAndTheTime) {
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 11;
  when.tm_mday = 24;
  when.tm_hour = 7;
  when.tm_min = 5;
  when.tm_sec = 9;
  EXPECT_EQ(pdfStem("成长图", when), "成长图_20261224-070509");
  EXPECT_EQ(pdfStem("a/b\\c:d", when), "a_b_c_d_20261224-070509");
  EXPECT_EQ(pdfStem(".隐藏", when), "_隐藏_20261224-070509");
}

}  // namespace
}  // namespace tallowin::print
