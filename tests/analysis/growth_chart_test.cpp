// The growth chart brought up to date (ChartK) and pointed at another score
// sheet (ChangeData): the controls, the two names, the category labels, the
// value axis and the protection per marker; and the chart following the
// picked student and the chosen sheet without any command running.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analysis/clsChangeData.h"
#include "analysis/clsChartK.h"
#include "analysis_workbook.h"
#include "support/host_errors.h"

namespace tallowin::analysis {
namespace {

using fixture::AnalysisWorkbook;
using fixture::ClassOptions;
using host::Variant;
using Points = std::vector<std::optional<double>>;
using Labels = std::vector<std::string>;

std::vector<std::string> manyStudents(int n) {
  std::vector<std::string> names;
  for (int i = 1; i <= n; ++i) names.push_back("学生" + std::to_string(i));
  return names;
}

// Three tests and three students with marks on all three score sheets.
ClassOptions threeTests(const char* marker = "2k3") {
  return ClassOptions{.marker = marker, .tests = {{"期中"}, {"月考"}, {"期末"}}};
}

void fillMarks(AnalysisWorkbook& wb) {
  wb.marks(wb.raw(), 1, {"85", "70", "92"});
  wb.marks(wb.raw(), 2, {"90", "65", "缺考"});
  wb.marks(wb.raw(), 3, {"78", "88", ""});
  wb.marks(wb.converted(), 1, {"56.7", "46.7", "61.3"});
  wb.marks(wb.converted(), 2, {"60", "43.3", ""});
  wb.marks(wb.converted(), 3, {"52", "58.7", ""});
  wb.marks(wb.standard(), 1, {"0.5", "-1.2", "1.1"});
  wb.marks(wb.standard(), 2, {"1", "-1", ""});
  wb.marks(wb.standard(), 3, {"-0.3", "0.8", ""});
}

// The growth chart sheet active, as the workbook runs ChangeData after B29
// changed there.
void chooseSheet(AnalysisWorkbook& wb, const char* sheet) {
  wb.growth().Select();
  wb.growth().Range("B29").Value(sheet);
  clsChangeData().ChangeData();
}

// The prepared workbook sets its controls and axis up for one student and
// one test; these leave them otherwise, so that a test sees what a command
// sets.
void spoilControls(AnalysisWorkbook& wb) {
  wb.growth().Unprotect(fixture::kChartPassword);
  host::Shape& scroll = wb.scrollBar();
  scroll.Min(0);
  scroll.SmallChange(3);
  scroll.LargeChange(3);
  scroll.LinkedCell("");
  scroll.Display3DShading(false);
  host::Shape& names = wb.listBox();
  names.ListFillRange("");
  names.LinkedCell("");
  names.MultiSelect(host::xlSimple);
  names.Display3DShading(false);
  layout::protectGrowthChart(wb.book);
}
void leaveAxisAutomatic(AnalysisWorkbook& wb) {
  wb.growth().Unprotect(fixture::kChartPassword);
  host::Axis& axis = wb.chart().Axes(host::xlValue);
  axis.MinimumScaleIsAuto(true);
  axis.MaximumScaleIsAuto(true);
  axis.MinorUnitIsAuto(true);
  axis.MajorUnitIsAuto(true);
  layout::protectGrowthChart(wb.book);
}

TEST(ChartK, SetsUpControlsNamesAndLabelsForTheTestsSoFar) {
  ClassOptions options = threeTests();
  options.students = manyStudents(40);
  AnalysisWorkbook wb(options);
  spoilControls(wb);
  clsChartK().ChartK();

  EXPECT_EQ(wb.scrollBar().Min(), 1);
  EXPECT_EQ(wb.scrollBar().Max(), 40);
  EXPECT_EQ(wb.scrollBar().SmallChange(), 1);
  EXPECT_EQ(wb.scrollBar().LargeChange(), 10);
  EXPECT_EQ(wb.scrollBar().LinkedCell(), "$A$2");
  EXPECT_TRUE(wb.scrollBar().Display3DShading());
  EXPECT_EQ(wb.listBox().ListFillRange(), "试卷分!$B$3:$B$42");
  EXPECT_EQ(wb.listBox().LinkedCell(), "$A$2");
  EXPECT_EQ(wb.listBox().MultiSelect(), host::xlNone);
  EXPECT_TRUE(wb.listBox().Display3DShading());
  EXPECT_EQ(wb.listBox().List().size(), 40u);

  EXPECT_EQ(wb.book.Names().RefersToR1C1("学生"), "=OFFSET(试卷分!R2C1,成长图!R2C1,0,1,2)");
  EXPECT_EQ(wb.book.Names().RefersToR1C1("成绩"), "=OFFSET(学生,,2,,3)");
  EXPECT_EQ(wb.chart().SeriesCollection(1).XValues(), "=试卷分!R2C3:R2C5");
  EXPECT_EQ(wb.chart().SeriesCollection(1).Values(), "=成绩");  // never set by the command
  EXPECT_EQ(wb.chart().SeriesCollection(1).evaluatedXValues(), (Labels{"期中", "月考", "期末"}));

  EXPECT_EQ(&wb.app.ActiveSheet(), &wb.growth());
  EXPECT_EQ(wb.app.ActiveCell().Address(false, false), "B29");
  EXPECT_TRUE(wb.growth().ProtectDrawingObjects());
}

TEST(ChartK, ChartFollowsThePickedStudent) {
  AnalysisWorkbook wb(threeTests());
  fillMarks(wb);
  clsChartK().ChartK();
  host::Series& marks = wb.chart().SeriesCollection(1);
  EXPECT_EQ(marks.evaluatedValues(), (Points{85, 90, 78}));

  // The user moves the scroll bar on the protected sheet: A2 follows, and
  // the list box with it.
  wb.scrollBar().userSetValue(2);
  EXPECT_EQ(wb.growth().Range("A2").Value(), Variant(2.0));
  EXPECT_EQ(wb.listBox().ListIndex(), 2);
  EXPECT_EQ(marks.evaluatedValues(), (Points{70, 65, 88}));
  wb.listBox().userSetValue(3);  // a text and a blank give no point
  EXPECT_EQ(marks.evaluatedValues(), (Points{92, std::nullopt, std::nullopt}));
  wb.growth().Range("A2").Value(1);  // A2 is unlocked
  EXPECT_EQ(marks.evaluatedValues(), (Points{85, 90, 78}));
  EXPECT_EQ(wb.scrollBar().Value(), 1);
}

TEST(ChartK, CountsTestNamesUpToTheFirstGap) {
  struct Case {
    std::vector<fixture::TestEntry> tests;
    const char* marks;
    const char* labels;
  };
  const std::vector<Case> cases{
      {{{"期中"}}, "=OFFSET(学生,,2,,1)", "=试卷分!R2C3:R2C3"},
      {{{"期中"}, {"月考"}, {""}, {"期末"}}, "=OFFSET(学生,,2,,2)", "=试卷分!R2C3:R2C4"},
      {{{"一"}, {"二"}, {"三"}, {"四"}, {"五"}, {"六"}, {"七"}, {"八"}, {"九"}, {"十"}, {"十一"}, {"十二"}},
       "=OFFSET(学生,,2,,12)",
       "=试卷分!R2C3:R2C14"},
  };
  for (const Case& c : cases) {
    AnalysisWorkbook wb(ClassOptions{.tests = c.tests});
    clsChartK().ChartK();
    EXPECT_EQ(wb.book.Names().RefersToR1C1("成绩"), c.marks);
    EXPECT_EQ(wb.chart().SeriesCollection(1).XValues(), c.labels);
  }
}

TEST(ChartK, ProtectsPerMarker) {
  struct Case {
    const char* marker;
    bool allowFormattingColumns;
  };
  for (const Case& c : {Case{"2k", false}, Case{"2k3", true}}) {
    AnalysisWorkbook wb(threeTests(c.marker));
    clsChartK().ChartK();
    const host::SheetProtection& protection = wb.growth().protection();
    EXPECT_TRUE(protection.drawingObjects) << c.marker;
    EXPECT_TRUE(protection.contents) << c.marker;
    EXPECT_EQ(protection.allowFormattingColumns, c.allowFormattingColumns) << c.marker;
    EXPECT_EQ(host::errorNumber([&] { wb.growth().Unprotect(fixture::kSheetPassword); }), host::kRefused);
    wb.growth().Unprotect(fixture::kChartPassword);
  }
}

TEST(ChartK, NamesTheSheetInB29) {
  AnalysisWorkbook wb(ClassOptions{.tests = {{"期中"}, {"期末"}}, .chosenSheet = "标准分"});
  fillMarks(wb);
  clsChartK().ChartK();
  EXPECT_EQ(wb.book.Names().RefersToR1C1("学生"), "=OFFSET(标准分!R2C1,成长图!R2C1,0,1,2)");
  EXPECT_EQ(wb.chart().SeriesCollection(1).evaluatedValues(), (Points{0.5, 1}));
  EXPECT_EQ(wb.chart().SeriesCollection(1).XValues(), "=试卷分!R2C3:R2C4");  // labels stay on the Raw Score sheet
}

TEST(ChartK, B29ThatNamesNoSheetStopsWithTheSheetUnprotected) {
  AnalysisWorkbook wb(ClassOptions{.chosenSheet = "成绩单"});
  EXPECT_EQ(host::errorNumber([] { clsChartK().ChartK(); }), host::kRefused);
  EXPECT_FALSE(wb.growth().ProtectContents());
  EXPECT_EQ(wb.book.Names().RefersToR1C1("学生"), "=OFFSET(试卷分!R2C1,成长图!R2C1,0,1,2)");
}

TEST(ChangeData, B29SwitchesTheScoreSheetAndTheAxis) {
  AnalysisWorkbook wb(threeTests());
  leaveAxisAutomatic(wb);
  fillMarks(wb);
  clsChartK().ChartK();
  wb.scrollBar().userSetValue(2);
  host::Series& marks = wb.chart().SeriesCollection(1);
  host::Axis& axis = wb.chart().Axes(host::xlValue);

  chooseSheet(wb, "标准分");
  EXPECT_EQ(marks.evaluatedValues(), (Points{-1.2, -1, 0.8}));
  wb.scrollBar().userSetValue(1);  // the chart still follows the scroll bar
  EXPECT_EQ(marks.evaluatedValues(), (Points{0.5, 1, -0.3}));
  wb.scrollBar().userSetValue(2);
  EXPECT_EQ(axis.MinimumScale(), -5);
  EXPECT_EQ(axis.MaximumScale(), 5);
  EXPECT_EQ(axis.MajorUnit(), 1);
  EXPECT_TRUE(axis.MinorUnitIsAuto());  // not set for standard scores
  EXPECT_EQ(axis.Crosses(), host::xlAxisCrossesCustom);
  EXPECT_EQ(axis.CrossesAt(), -5);
  EXPECT_FALSE(axis.ReversePlotOrder());
  EXPECT_EQ(axis.ScaleType(), host::xlScaleLinear);
  EXPECT_EQ(axis.DisplayUnit(), host::xlNone);

  // Back to raw scores: 0 to 120 whatever the full marks; the plot order,
  // scale type and display unit are left as they are.
  wb.growth().Unprotect(fixture::kChartPassword);
  axis.ReversePlotOrder(true);
  layout::protectGrowthChart(wb.book);
  chooseSheet(wb, "试卷分");
  EXPECT_EQ(marks.evaluatedValues(), (Points{70, 65, 88}));
  EXPECT_EQ(axis.MinimumScale(), 0);
  EXPECT_EQ(axis.MaximumScale(), 120);
  EXPECT_EQ(axis.MinorUnit(), 2);
  EXPECT_EQ(axis.MajorUnit(), 10);
  EXPECT_EQ(axis.Crosses(), host::xlAxisCrossesCustom);
  EXPECT_EQ(axis.CrossesAt(), 0);
  EXPECT_TRUE(axis.ReversePlotOrder());

  // Converted scores keep the axis and the picked student.
  chooseSheet(wb, "折算分");
  EXPECT_EQ(marks.evaluatedValues(), (Points{46.7, 43.3, 58.7}));
  EXPECT_EQ(axis.MinimumScale(), 0);
  EXPECT_EQ(axis.MaximumScale(), 120);
  EXPECT_EQ(wb.growth().Range("A2").Value(), Variant(2.0));
  EXPECT_EQ(wb.book.Names().RefersToR1C1("学生"), "=OFFSET(折算分!R2C1,成长图!R2C1,0,1,2)");
  EXPECT_EQ(wb.book.Names().RefersToR1C1("成绩"), "=OFFSET(学生,,2,,3)");  // not touched
  EXPECT_EQ(wb.app.ActiveCell().Address(false, false), "B29");
}

TEST(ChangeData, ProtectsPerMarker) {
  struct Case {
    const char* marker;
    bool allowFormattingColumns;
  };
  for (const Case& c : {Case{"2k", false}, Case{"2k3", true}}) {
    AnalysisWorkbook wb(threeTests(c.marker));
    chooseSheet(wb, "标准分");
    EXPECT_TRUE(wb.growth().ProtectDrawingObjects()) << c.marker;
    EXPECT_EQ(wb.growth().protection().allowFormattingColumns, c.allowFormattingColumns) << c.marker;
    EXPECT_EQ(wb.chart().Axes(host::xlValue).MinimumScale(), -5) << c.marker;
  }
}

TEST(ChangeData, FailsAtOnceWhenTheGrowthChartIsNotTheActiveSheet) {
  for (host::Worksheet* (*pick)(AnalysisWorkbook&) :
       {+[](AnalysisWorkbook& wb) { return &wb.settings(); }, +[](AnalysisWorkbook& wb) { return &wb.raw(); }}) {
    AnalysisWorkbook wb(threeTests());
    leaveAxisAutomatic(wb);
    host::Worksheet& active = *pick(wb);
    active.Select();
    // The Settings sheet refuses the chart password; the Raw Score sheet has no chart.
    EXPECT_NE(host::errorNumber([] { clsChangeData().ChangeData(); }), 0) << active.Name();
    EXPECT_TRUE(wb.chart().Axes(host::xlValue).MinimumScaleIsAuto());
    EXPECT_TRUE(wb.growth().ProtectContents());
  }
}

TEST(ChangeData, B29ThatNamesNoSheetStopsWithTheSheetUnprotected) {
  AnalysisWorkbook wb(threeTests());
  wb.growth().Select();
  wb.growth().Range("B29").Value("总分");
  EXPECT_EQ(host::errorNumber([] { clsChangeData().ChangeData(); }), host::kRefused);
  EXPECT_FALSE(wb.growth().ProtectContents());
  EXPECT_EQ(wb.chart().Axes(host::xlValue).MaximumScale(), 120);  // the axis was set before
}

}  // namespace
}  // namespace tallowin::analysis
