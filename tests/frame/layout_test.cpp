#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/LayoutCells.h"
#include "frame/MacroTable.h"
#include "frame/Registry.h"
#include "frame/SheetProtection.h"
#include "support/host_errors.h"

namespace tallowin {
namespace {

TEST(Layout, TestThreeLivesInRow13AndColumnsEGH) {
  EXPECT_EQ(layout::testRow(3), 13);
  EXPECT_EQ(layout::scoreCol(3), 5);
  EXPECT_EQ(layout::rankMarkCol(3), 7);
  EXPECT_EQ(layout::rankCol(3), 8);
  EXPECT_EQ(layout::rankMarkCol(1), 3);
  EXPECT_EQ(layout::rankCol(1), 4);
  EXPECT_EQ(layout::lastStudentRow(40), 42);
  EXPECT_EQ(layout::kMaxStudents, 997);
}

class LayoutCells : public ::testing::Test {
 protected:
  host::Application app;
  host::RunningApplication running{app};
  host::Workbook& book = app.Workbooks().Add("班级.xlsx");
  host::Worksheet& settings = book.addSheet("设置");
  host::Worksheet& raw = book.addSheet("试卷分");
  host::Worksheet& stats = book.addSheet("整体统计");
  host::Worksheet& chart = book.addSheet("成长图");
};

TEST_F(LayoutCells, ReadsTheControlCells) {
  settings.Range("B2").Value(40);
  settings.Range("D2").Value(2.5);  // halves to even
  EXPECT_EQ(layout::lastStudentRow(book), 42);
  EXPECT_EQ(layout::currentTest(book), 2);
  settings.Range("B2").Value("abc");
  EXPECT_EQ(host::errorNumber([&] { layout::lastStudentRow(book); }), host::kTypeMismatch);
}

struct LastRowCase {
  const char* what;
  std::vector<int> nameRows;  // rows of the Raw Score sheet holding a name
  double studentCount;        // Settings B2
  int lastNameRow;
  int lastStudentRow;
};

TEST_F(LayoutCells, TheClassReachesItsLastNameOrTheCountWhicheverIsFurther) {
  const std::vector<LastRowCase> cases{
      {"no student", {}, 0, 2, 2},
      {"names without a gap", {3, 4, 5}, 3, 5, 5},
      // B2 counts the names, so B2 + 2 stops short of a name below a gap.
      {"a gap in the names", {3, 4, 6, 7}, 4, 7, 7},
      {"only the first row empty", {4}, 1, 4, 4},
      {"a count kept by hand beyond the names", {3, 4}, 5, 4, 7},
      {"a name in the last row of the layout", {3, 999}, 2, 999, 999},
      {"a name below the layout's last row is none of the class", {3, 4, 1000}, 3, 4, 5},
      {"a count beyond the layout's last row", {3}, 1200, 3, 999},
  };
  for (const LastRowCase& c : cases) {
    SCOPED_TRACE(c.what);
    raw.Cells().ClearContents();
    raw.Range("B2").Value("姓名");
    for (int row : c.nameRows) raw.Cells(row, 2).Value("学生" + std::to_string(row));
    settings.Range("B2").Value(c.studentCount);
    EXPECT_EQ(layout::lastNameRow(book), c.lastNameRow);
    EXPECT_EQ(layout::lastStudentRow(book), c.lastStudentRow);
  }
}

TEST_F(LayoutCells, CountsTestsUpToTheFirstGap) {
  EXPECT_EQ(layout::countTests(book), 0);
  for (int k : {1, 2, 3}) settings.Cells(10 + k, 1).Value(k);
  settings.Range("A15").Value(5);  // after a gap
  EXPECT_EQ(layout::countTests(book), 3);
}

TEST_F(LayoutCells, TitlesJoinTheHeaderFields) {
  settings.Range("J5").Value("2026学年");
  settings.Range("B5").Value("第一学期");
  settings.Range("D5").Value("初一（3）班");
  settings.Range("F5").Value("语文");
  EXPECT_EQ(layout::title(book, layout::kRawScoreTitle), "2026学年第一学期初一（3）班语文科成绩登记表");
}

TEST_F(LayoutCells, ProtectionPerMarker) {
  settings.Range("G2").Value("2k3");
  layout::protectOverallStatistics(book);
  EXPECT_TRUE(stats.protection().allowInsertingColumns);
  EXPECT_TRUE(stats.protection().password.matches("=mkpw+358"));
  layout::unprotectOverallStatistics(book);
  layout::protectGrowthChart(book);
  EXPECT_TRUE(chart.protection().allowFormattingColumns);
  EXPECT_TRUE(chart.protection().password.matches("=Qarvix+"));
  layout::unprotectGrowthChart(book);
  settings.Range("G2").Value("2k");
  layout::protectOverallStatistics(book);
  EXPECT_FALSE(stats.protection().allowInsertingColumns);
  EXPECT_TRUE(stats.ProtectDrawingObjects());
  layout::protectSettings(book);
  EXPECT_TRUE(settings.ProtectContents());
  layout::unprotectSettings(book);
  EXPECT_FALSE(settings.ProtectContents());
}

TEST(MacroTable, EveryMenuMacroNamesItsCommand) {
  ASSERT_NE(frame::findMacro("xlshtset.btnAddTest_Click"), nullptr);
  EXPECT_EQ(frame::findMacro("xlshtset.btnAddTest_Click")->method, "AddTest");
  EXPECT_EQ(frame::findMacro("PrintChart_Click")->className, "clsPrintReport");
  EXPECT_EQ(frame::findMacro("help")->className, "");
  EXPECT_EQ(frame::findMacro("nosuch_Click"), nullptr);
}

struct Counter {
  static inline int calls = 0;
  void Count() { ++calls; }
};

TEST(Registry, CreatesClassesByNameAndCallsMethodsByName) {
  frame::Registry registry;
  registry.add<Counter>("clsCounter", "Count", &Counter::Count);
  registry.call("Tallowin.clsCounter", "Count");
  registry.call("Tallowin.clsCounter", "Count");
  EXPECT_EQ(Counter::calls, 2);
  EXPECT_EQ(host::errorNumber([&] { registry.call("Tallowin.clsNoSuch", "Count"); }), 429);
  EXPECT_EQ(host::errorNumber([&] { registry.call("Other.clsCounter", "Count"); }), 429);
  EXPECT_EQ(host::errorNumber([&] { registry.call("Tallowin.clsCounter", "Nope"); }), host::kNotSupported);
}

}  // namespace
}  // namespace tallowin
