// Workbooks kept as files: one this reader's writer made (a file saved by an
// earlier build must keep reading the same) and one made by hand the way
// other programs write (the same as the foreign test's, committed for the
// tests that open it with other spreadsheet programs).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "files/xlsx/Xlsx.h"
#include "host/Application.h"
#include "host/Chart.h"
#include "host/PageSetup.h"
#include "host/Shapes.h"
#include "support/fixtures.h"

namespace tallowin::files {
namespace {

std::string fixture(std::string_view name) { return testing::readFixture("xlsx", name); }

TEST(XlsxFixture, OurOwnFileReadsWithNothingLeftOut) {
  host::Application app;
  host::RunningApplication running(app);
  host::Workbook& book = app.Workbooks().Add("class_small.xlsx");
  const XlsxReport report = readXlsx(fixture("class_small.xlsx"), book, "class_small.xlsx");
  EXPECT_TRUE(report.empty());
  ASSERT_EQ(book.Worksheets().Count(), 4);
  host::Worksheet& raw = book.Worksheets("试卷分");
  EXPECT_EQ(raw.Range("B3").Value(), host::Variant("学生1"));
  EXPECT_EQ(raw.Range("E3").Value(), host::Variant(128.5));  // =SUM(C3:D3): 67.5 + 61
  EXPECT_EQ(raw.PageSetup().PrintTitleRows(), "$1:$2");
  EXPECT_EQ(book.Worksheets("设置").Shapes().Count(), 2);
  EXPECT_EQ(book.Worksheets("成长图").ChartObjects("图表 2").Chart().SeriesCollection().Count(), 2);
  EXPECT_EQ(&book.activeSheet(), &raw);
}

TEST(XlsxFixture, OtherProgramsFileReads) {
  host::Application app;
  host::RunningApplication running(app);
  host::Workbook& book = app.Workbooks().Add("other_program.xlsx");
  readXlsx(fixture("other_program.xlsx"), book, "other_program.xlsx");
  EXPECT_EQ(book.Worksheets("成绩").Range("D4").Value(), host::Variant(3.0));
}

}  // namespace
}  // namespace tallowin::files
