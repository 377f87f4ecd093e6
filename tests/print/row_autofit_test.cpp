// Rows without a height of their own grow to their tallest text as they
// print; rows with a height keep it, hidden ones stay hidden, and the pages
// are cut at the grown heights.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <memory>
#include <string>

#include "host/Host.h"
#include "pdf_tools.h"
#include "print/MeasuringText.h"
#include "print/PdfPrinter.h"
#include "print/RowAutoFit.h"

namespace tallowin::print {
namespace {

constexpr double kDefaultHeight = 14.25;

struct SheetFixture {
  host::Application app;
  host::RunningApplication running{app};
  host::Workbook& book = app.Workbooks().Add("班级.xlsx");
  host::Worksheet& sheet = book.addSheet("报表");

  MeasuringText measuring;

  double fittedHeight(std::int32_t row) { return FittedSheetMetrics(sheet.engine(), measuring.text()).rowHeight(row); }
};

// One cell B2 of a row without a height of its own. Its printed height lies
// between `lines` lines of its font size (plus a point) and a quarter more
// (plus the row's room); a text that needs no more than a default line
// leaves the default height.
struct FitCase {
  const char* name;
  const char* text;
  double fontSize;
  bool wrap;
  double columnWidth;  // characters
  int lines;           // 0: the default height
};

class RowFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(RowFit, GrowsToItsTallestText) {
  const FitCase& c = GetParam();
  SheetFixture f;
  const host::Range cell = f.sheet.Range("B2");
  cell.Value(std::string(c.text));
  cell.Font().Size(c.fontSize);
  cell.WrapText(c.wrap);
  cell.ColumnWidth(c.columnWidth);
  const double height = f.fittedHeight(2);
  if (c.lines == 0) {
    EXPECT_DOUBLE_EQ(height, kDefaultHeight);
    return;
  }
  EXPECT_GE(height, c.lines * c.fontSize + 1);
  EXPECT_LE(height, c.lines * c.fontSize * 1.25 + 3);
  // Whole pixels of 0.75 points, as the spreadsheet keeps row heights.
  EXPECT_DOUBLE_EQ(height / 0.75, std::round(height / 0.75));
}

// A column 6 characters wide is 35.25 points: three 10-point characters a
// line after the padding.
INSTANTIATE_TEST_SUITE_P(Cells, RowFit,
                         ::testing::Values(FitCase{"WrappedHeadingInANarrowColumn", "第一次月考", 10, true, 6, 2},
                                           FitCase{"WrappedHeadingThatFits", "第一次月考", 10, true, 12, 0},
                                           FitCase{"SixCharactersWrapToTwoLines", "第二次月考试", 10, true, 6, 2},
                                           FitCase{"NineCharactersWrapToThreeLines", "上学期期末考试成绩", 10, true, 6,
                                                   3},
                                           FitCase{"LineBreaksWithoutWrapping", "第一行\n第二行", 12, false, 12, 2},
                                           FitCase{"ALargeFont", "成绩", 20, false, 12, 1},
                                           FitCase{"TheDefaultFont", "成绩", 12, false, 12, 0},
                                           FitCase{"ASmallFontNeverShrinksTheRow", "成绩", 9, true, 12, 0},
                                           FitCase{"ANumberInTheDefaultFont", "128", 12, true, 6, 0}),
                         [](const ::testing::TestParamInfo<FitCase>& param) { return std::string(param.param.name); });

TEST(RowFit, TheTallestCellOfTheRowWins) {
  SheetFixture f;
  f.sheet.Cells().ColumnWidth(6);
  f.sheet.Cells().Font().Size(10);
  f.sheet.Cells().WrapText(true);
  f.sheet.Range("A2").Value(std::string("学号"));
  f.sheet.Range("B2").Value(std::string("第一次月考"));
  f.sheet.Range("C2").Value(std::string("上学期期末考试成绩"));
  EXPECT_GE(f.fittedHeight(2), 3 * 10.0 + 1);
  // Rows around it keep the default.
  EXPECT_DOUBLE_EQ(f.fittedHeight(1), kDefaultHeight);
  EXPECT_DOUBLE_EQ(f.fittedHeight(3), kDefaultHeight);
}

TEST(RowFit, ARowGrowsNoTallerThanTheSpreadsheetAllows) {
  SheetFixture f;
  std::string lines = "第1行";
  for (int i = 2; i <= 60; ++i) lines += fmt::format("\n第{}行", i);
  f.sheet.Range("A1").Value(lines);
  EXPECT_DOUBLE_EQ(f.fittedHeight(1), 409.5);
}

TEST(RowFit, ARowWithAHeightOfItsOwnKeepsIt) {
  SheetFixture f;
  f.sheet.Range("B2").Value(std::string("上学期期末考试成绩"));
  f.sheet.Range("B2").WrapText(true);
  f.sheet.Range("B2").ColumnWidth(4);
  f.sheet.Range("B2").RowHeight(15);
  f.sheet.Range("B3").Value(std::string("成绩"));
  f.sheet.Range("B3").Font().Size(20);
  f.sheet.Range("B3").RowHeight(10);
  EXPECT_DOUBLE_EQ(f.fittedHeight(2), 15);
  EXPECT_DOUBLE_EQ(f.fittedHeight(3), 10);
}

TEST(RowFit, HiddenRowsStayHiddenAndHiddenColumnsDoNotCount) {
  SheetFixture f;
  f.sheet.Range("B2").Value(std::string("第一次月考"));
  f.sheet.Range("B2").WrapText(true);
  f.sheet.Range("B2").ColumnWidth(4);
  f.sheet.Range("B2").EntireRow().Hidden(true);
  f.sheet.Range("C3").Value(std::string("第一次月考"));
  f.sheet.Range("C3").WrapText(true);
  f.sheet.Range("C3").ColumnWidth(4);
  f.sheet.Range("C3").EntireColumn().Hidden(true);
  EXPECT_DOUBLE_EQ(f.fittedHeight(2), 0);
  EXPECT_DOUBLE_EQ(f.fittedHeight(3), kDefaultHeight);
}

// Row 2 grows by `grown` points: a point in rows 1 and 2 stays where it was,
// one below row 2 (a chart's corner) moves down with its row by as much.
TEST(RowFit, PointsBelowAGrownRowMoveDownWithTheirRow) {
  SheetFixture f;
  f.sheet.Range("B2").Value(std::string("第一行\n第二行\n第三行"));
  const FittedSheetMetrics metrics(f.sheet.engine(), f.measuring.text());
  const double grown = metrics.rowHeight(2) - kDefaultHeight;
  ASSERT_GT(grown, 0);
  EXPECT_DOUBLE_EQ(metrics.fittedY(10), 10);
  EXPECT_DOUBLE_EQ(metrics.fittedY(20), 20);  // 5.75 points into row 2
  EXPECT_DOUBLE_EQ(metrics.fittedY(50), 50 + grown);
  EXPECT_DOUBLE_EQ(metrics.fittedY(3 * kDefaultHeight), 3 * kDefaultHeight + grown);
}

// 30 rows of three lines of 12 points each take 37 to 46 points: 16 to 20 of
// them go on a page with 756.85 points of room, where 30 default rows (427.5
// points) would fit on one.
TEST(RowFit, PagesAreCutAtTheGrownHeights) {
  const std::filesystem::path folder = testing::freshFolder();
  const auto printer = std::make_shared<PdfPrinter>(folder);
  host::Application app{host::Settings(), host::Services{.printer = printer}};
  host::RunningApplication running{app};
  host::Worksheet& sheet = app.Workbooks().Add("班级.xlsx").addSheet("报表");
  for (int row = 1; row <= 30; ++row) sheet.Cells(row, 1).Value(fmt::format("第{:02}行\n二\n三", row));
  host::PageSetup& page = sheet.PageSetup();
  page.PaperSize(host::xlPaperA4);
  page.Zoom(100);
  page.TopMargin(app.InchesToPoints(0.590551181102362));
  page.BottomMargin(app.InchesToPoints(0.590551181102362));
  sheet.Cells().PrintOut(1, true);
  const std::vector<PrintedOutput> written = printer->finish();
  ASSERT_EQ(written.size(), 1u);
  const std::filesystem::path pdf = written.front().file;
  ASSERT_EQ(testing::pageCount(pdf), 2);
  const std::string first = testing::pageText(pdf, 1);
  const std::string second = testing::pageText(pdf, 2);
  EXPECT_NE(first.find("第01行"), std::string::npos);
  EXPECT_NE(first.find("第16行"), std::string::npos) << first;
  EXPECT_EQ(first.find("第21行"), std::string::npos) << first;
  EXPECT_NE(second.find("第21行"), std::string::npos) << second;
  EXPECT_NE(second.find("第30行"), std::string::npos);
  EXPECT_EQ(second.find("第01行"), std::string::npos);
}

}  // namespace
}  // namespace tallowin::print
