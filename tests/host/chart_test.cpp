// Charts: the growth chart drawn from the names that follow the picked
// student, series formulas, axes, activation and protection.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "host/Application.h"
#include "host/Chart.h"
#include "host/Error.h"
#include "host/Shapes.h"
#include "support/host_errors.h"

namespace tallowin::host {
namespace {

using Points = std::vector<std::optional<double>>;
using Labels = std::vector<std::string>;

constexpr ShapeBounds kBox{.left = 0, .top = 40, .width = 480, .height = 300};

// The Raw Score sheet with three tests and three students, the Standard
// Score sheet with the first student's scores, and the Growth Chart sheet
// with its scroll bar, list box and chart, set up as the growth-chart
// command leaves them.
class ChartTest : public ::testing::Test {
 protected:
  ChartTest() {
    const std::vector<std::vector<const char*>> rawRows{
        {"序号", "姓名", "期中", "月考", "期末"},
        {"1", "张三", "85", "90", "78"},
        {"2", "李四", "70", "65", "88"},
        {"3", "王五", "92", "缺考", ""},
    };
    for (std::size_t r = 0; r < rawRows.size(); ++r)
      for (std::size_t c = 0; c < rawRows[r].size(); ++c)
        raw.Cells(static_cast<int>(r) + 2, static_cast<int>(c) + 1).Value(rawRows[r][c]);
    standard.Range("C3").Value(0.5);
    standard.Range("D3").Value(-1.2);
    standard.Range("E3").Value(1.1);

    growth.Select();
    growth.Range("A2").Value(1);
    bar.Min(1);
    bar.Max(3);
    bar.SmallChange(1);
    bar.LargeChange(10);
    bar.LinkedCell("$A$2");
    list.ListFillRange("试卷分!$B$3:$B$5");
    list.LinkedCell("$A$2");
    book.Names().Add({.Name = "学生", .RefersToR1C1 = "=OFFSET(试卷分!R2C1,成长图!R2C1,0,1,2)"});
    book.Names().Add({.Name = "成绩", .RefersToR1C1 = "=OFFSET(学生,,2,,3)"});
    Series& marks = chart.SeriesCollection().NewSeries();
    marks.Values("=成绩");
    marks.XValues("=试卷分!R2C3:R2C5");
  }

  Application app;
  RunningApplication running{app};
  Workbook& book = app.Workbooks().Add("班级.xlsx");
  Worksheet& raw = book.addSheet("试卷分");
  Worksheet& standard = book.addSheet("标准分");
  Worksheet& growth = book.addSheet("成长图");
  ScrollBar& bar = growth.Shapes().addScrollBar("Scroll Bar 1", {.left = 500, .top = 40, .width = 16, .height = 300});
  ListBox& list = growth.Shapes().addListBox("List Box 4", {.left = 520, .top = 40, .width = 80, .height = 300});
  ChartObject& chartObject = growth.Shapes().addChart("图表 2", kBox);
  Chart& chart = chartObject.Chart();
};

TEST_F(ChartTest, GrowthChartFollowsThePickedStudent) {
  Series& marks = chart.SeriesCollection(1);
  EXPECT_EQ(marks.evaluatedValues(), (Points{85, 90, 78}));
  EXPECT_EQ(marks.evaluatedXValues(), (Labels{"期中", "月考", "期末"}));

  bar.userSetValue(2);  // the user moves the scroll bar to the second student
  EXPECT_EQ(marks.evaluatedValues(), (Points{70, 65, 88}));
  list.userSetValue(3);  // a text and an empty cell give no point
  EXPECT_EQ(marks.evaluatedValues(), (Points{92, std::nullopt, std::nullopt}));
  growth.Range("A2").Value(1);
  EXPECT_EQ(marks.evaluatedValues(), (Points{85, 90, 78}));
  EXPECT_EQ(bar.Value(), 1);
  EXPECT_EQ(list.ListIndex(), 1);
}

TEST_F(ChartTest, RedefinedNameSwitchesTheScoreSheet) {
  book.Names().Add({.Name = "学生", .RefersToR1C1 = "=OFFSET(标准分!R2C1,成长图!R2C1,0,1,2)"});
  EXPECT_EQ(chart.SeriesCollection(1).evaluatedValues(), (Points{0.5, -1.2, 1.1}));
  EXPECT_EQ(chart.SeriesCollection(1).evaluatedXValues(), (Labels{"期中", "月考", "期末"}));
}

// A name of the chart's own sheet counts as the series computes it; one of
// another sheet is no name there.
TEST_F(ChartTest, ASeriesMayDrawFromANameOfItsOwnSheet) {
  book.engine().defineName("本班成绩", "=试卷分!R3C3:R5C3", engine::Notation::R1C1, engine::kNoSheet, {1, 1},
                           growth.engine().id());
  book.engine().defineName("别班成绩", "=试卷分!R3C4:R5C4", engine::Notation::R1C1, engine::kNoSheet, {1, 1},
                           standard.engine().id());
  Series& series = chart.SeriesCollection(1);
  series.Values("=本班成绩");
  EXPECT_EQ(series.evaluatedValues(), (Points{85, 70, 92}));
  EXPECT_EQ(errorNumber([&] { series.Values("=别班成绩"); }), kRefused);
}

TEST_F(ChartTest, SeriesFormulasInEitherNotation) {
  struct Case {
    const char* written;
    const char* r1c1;
  };
  Series& series = chart.SeriesCollection(1);
  for (const Case& c : std::vector<Case>{{"=试卷分!R2C3:R2C5", "=试卷分!R2C3:R2C5"},
                                         {"=试卷分!$C$2:$E$2", "=试卷分!R2C3:R2C5"},
                                         {"=成绩", "=成绩"},
                                         {"=(试卷分!R3C3:R3C4)", "=(试卷分!R3C3:R3C4)"}}) {
    series.XValues(c.written);
    EXPECT_EQ(series.XValues(), c.r1c1) << c.written;
  }
  series.XValues("=试卷分!$C$2:$E$2");
  EXPECT_EQ(series.xValuesText(engine::Notation::A1), "=试卷分!$C$2:$E$2");
}

TEST_F(ChartTest, OnlyReferenceFormulasMakeASeries) {
  Series& series = chart.SeriesCollection(1);
  for (const char* bad :
       {"=1+2", "=SUM(试卷分!C3:E3)", "=未定义", "试卷分!C2:E2", "=((", "=\"期中\"", "=没有的表!A1"}) {
    EXPECT_EQ(errorNumber([&] { series.Values(bad); }), kRefused) << bad;
    EXPECT_EQ(errorNumber([&] { series.XValues(bad); }), kRefused) << bad;
  }
  EXPECT_EQ(series.Values(), "=成绩");  // left as it was
  EXPECT_EQ(series.XValues(), "=试卷分!R2C3:R2C5");
}

TEST_F(ChartTest, SeriesWithoutCategoriesIsNumbered) {
  Series& series = chart.SeriesCollection().NewSeries();
  EXPECT_EQ(series.Name(), "系列2");
  EXPECT_TRUE(series.evaluatedValues().empty());
  series.Values("=试卷分!R3C3:R5C3");  // a column: 85, 70, 92
  EXPECT_EQ(series.evaluatedValues(), (Points{85, 70, 92}));
  EXPECT_EQ(series.evaluatedXValues(), (Labels{"1", "2", "3"}));
  series.Name("张三");
  EXPECT_EQ(series.Name(), "张三");
  series.Values("");
  EXPECT_EQ(series.Values(), "");
  EXPECT_TRUE(series.evaluatedXValues().empty());
}

TEST_F(ChartTest, SeriesByNumber) {
  EXPECT_EQ(chart.SeriesCollection().Count(), 1);
  EXPECT_EQ(chart.SeriesCollection(1).Name(), "系列1");
  EXPECT_EQ(errorNumber([&] { chart.SeriesCollection(2); }), kSubscriptOutOfRange);
  EXPECT_EQ(errorNumber([&] { chart.SeriesCollection(0); }), kSubscriptOutOfRange);
}

TEST_F(ChartTest, TooManyPointsAreRefused) {
  Series& series = chart.SeriesCollection(1);
  series.Values("=试卷分!C:C");
  EXPECT_EQ(errorNumber([&] { series.evaluatedValues(); }), kRefused);
}

TEST_F(ChartTest, SeriesFormulasMoveWithStructureEdits) {
  Series& series = chart.SeriesCollection(1);
  struct Case {
    std::function<void()> edit;
    const char* xValues;
    Points values;
  };
  // The names move too, so the chart keeps drawing the first student.
  const std::vector<Case> cases{
      {[&] { raw.Rows(1).Insert(); }, "=试卷分!R3C3:R3C5", {85, 90, 78}},
      {[&] { raw.Columns("D").Insert(); }, "=试卷分!R3C3:R3C6", {85, std::nullopt, 90}},
      {[&] { growth.Rows(1).Insert(); }, "=试卷分!R3C3:R3C6", {85, std::nullopt, 90}},
      {[&] { raw.Rows(1).Delete(); }, "=试卷分!R2C3:R2C6", {85, std::nullopt, 90}},
      // Deleting the test names' row takes the labels and the names' base cell.
      {[&] { raw.Rows(2).Delete(); }, "=#REF!", {}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    cases[i].edit();
    EXPECT_EQ(series.XValues(), cases[i].xValues) << "edit " << i;
    EXPECT_EQ(series.evaluatedValues(), cases[i].values) << "edit " << i;
  }
  EXPECT_TRUE(series.evaluatedXValues().empty());
}

TEST_F(ChartTest, ActivatingTheChart) {
  raw.Select();
  EXPECT_EQ(errorNumber([&] { chartObject.Activate(); }), kRefused);  // not on the active sheet
  EXPECT_EQ(errorNumber([&] { app.ActiveChart(); }), kObjectNotSet);
  growth.Select();
  EXPECT_EQ(errorNumber([&] { chart.PlotArea().Select(); }), kRefused);  // not yet active
  growth.ChartObjects("图表 2").Activate();
  EXPECT_EQ(&app.ActiveChart(), &chart);
  app.ActiveChart().PlotArea().Select();
  EXPECT_EQ(chart.selected(), ChartElement::PlotArea);
  app.ActiveChart().Axes(xlValue).Select();
  EXPECT_EQ(chart.selected(), ChartElement::ValueAxis);
  bar.Select();  // selecting another shape leaves the chart
  EXPECT_EQ(errorNumber([&] { app.ActiveChart(); }), kObjectNotSet);
}

TEST_F(ChartTest, DeletedSheetTakesTheActiveChartAlong) {
  chartObject.Activate();
  growth.Delete();
  EXPECT_EQ(errorNumber([&] { app.ActiveChart(); }), kObjectNotSet);
}

TEST_F(ChartTest, AxisScaleAsTheStandardScoresSetIt) {
  Axis& axis = chart.Axes(xlValue);
  EXPECT_TRUE(axis.MinimumScaleIsAuto());
  EXPECT_TRUE(axis.MaximumScaleIsAuto());
  EXPECT_TRUE(axis.MinorUnitIsAuto());
  EXPECT_TRUE(axis.MajorUnitIsAuto());
  EXPECT_EQ(axis.Crosses(), xlAxisCrossesAutomatic);
  axis.MinimumScale(-5);
  axis.MaximumScale(5);
  axis.MajorUnit(1);
  axis.Crosses(xlAxisCrossesCustom);
  axis.CrossesAt(-5);
  axis.ReversePlotOrder(false);
  axis.ScaleType(xlScaleLinear);
  axis.DisplayUnit(xlNone);
  EXPECT_EQ(axis.MinimumScale(), -5);
  EXPECT_FALSE(axis.MinimumScaleIsAuto());
  EXPECT_EQ(axis.MaximumScale(), 5);
  EXPECT_FALSE(axis.MaximumScaleIsAuto());
  EXPECT_EQ(axis.MajorUnit(), 1);
  EXPECT_FALSE(axis.MajorUnitIsAuto());
  EXPECT_TRUE(axis.MinorUnitIsAuto());  // not set
  EXPECT_EQ(axis.Crosses(), xlAxisCrossesCustom);
  EXPECT_EQ(axis.CrossesAt(), -5);
  EXPECT_FALSE(axis.ReversePlotOrder());
  EXPECT_EQ(axis.ScaleType(), xlScaleLinear);
  EXPECT_EQ(axis.DisplayUnit(), xlNone);

  // Then the raw scores' scale, in the order the refresh sets it.
  axis.MinimumScale(0);
  axis.MaximumScale(120);
  axis.MinorUnit(2);
  axis.MajorUnit(10);
  axis.Crosses(xlAxisCrossesCustom);
  axis.CrossesAt(0);
  EXPECT_EQ(axis.MinimumScale(), 0);
  EXPECT_EQ(axis.MaximumScale(), 120);
  EXPECT_EQ(axis.MinorUnit(), 2);
  EXPECT_FALSE(axis.MinorUnitIsAuto());
  EXPECT_EQ(axis.MajorUnit(), 10);
  EXPECT_EQ(axis.CrossesAt(), 0);

  axis.MinimumScaleIsAuto(true);
  EXPECT_TRUE(axis.MinimumScaleIsAuto());
  EXPECT_FALSE(axis.MaximumScaleIsAuto());
}

TEST_F(ChartTest, AxisRefusesScalesItCannotShow) {
  Axis& axis = chart.Axes(xlValue);
  axis.MaximumScale(5);
  axis.MinimumScale(1);
  const std::vector<std::function<void()>> refused{
      [&] { axis.MinimumScale(5); },  // not below the fixed maximum
      [&] { axis.MaximumScale(1); },  // not above the fixed minimum
      [&] { axis.MajorUnit(0); },
      [&] { axis.MinorUnit(-2); },
      [&] { axis.MinimumScale(std::numeric_limits<double>::quiet_NaN()); },
      [&] { axis.Crosses(static_cast<XlAxisCrosses>(7)); },
      [&] { axis.DisplayUnit(static_cast<XlDisplayUnit>(3)); },
      [&] { chart.Axes(xlSeriesAxis); },
  };
  for (std::size_t i = 0; i < refused.size(); ++i) EXPECT_EQ(errorNumber(refused[i]), kRefused) << "call " << i;
  axis.MaximumScaleIsAuto(true);
  axis.MinimumScale(5);  // a maximum left to the chart does not stand in the way
  EXPECT_EQ(axis.MinimumScale(), 5);
}

TEST_F(ChartTest, LogarithmicScaleTakesPositiveBoundsOnly) {
  Axis& axis = chart.Axes(xlValue);
  axis.MinimumScale(0);
  axis.MaximumScale(1000);
  axis.ScaleType(xlScaleLogarithmic);
  EXPECT_TRUE(axis.MinimumScaleIsAuto());  // 0 cannot stand on a logarithmic scale
  EXPECT_FALSE(axis.MaximumScaleIsAuto());
  EXPECT_EQ(errorNumber([&] { axis.MinimumScale(-1); }), kRefused);
  axis.MinimumScale(10);
  EXPECT_EQ(axis.MinimumScale(), 10);
}

TEST_F(ChartTest, CategoryAxisHasNoValueScale) {
  Axis& axis = chart.Axes(xlCategory);
  EXPECT_EQ(axis.Type(), xlCategory);
  EXPECT_EQ(errorNumber([&] { axis.MinimumScale(0); }), kRefused);
  EXPECT_EQ(errorNumber([&] { axis.MajorUnit(); }), kRefused);
  axis.ReversePlotOrder(true);
  axis.Crosses(xlAxisCrossesMaximum);
  EXPECT_TRUE(axis.ReversePlotOrder());
  EXPECT_EQ(axis.Crosses(), xlAxisCrossesMaximum);
  chart.ChartType(xlXYScatter);  // both axes of an XY chart are value axes
  axis.MinimumScale(1);
  EXPECT_EQ(axis.MinimumScale(), 1);
}

TEST_F(ChartTest, TypeAndTitle) {
  EXPECT_EQ(chart.ChartType(), xlLineMarkers);
  EXPECT_EQ(xlLineMarkers, 65);
  chart.ChartType(xlLine);
  EXPECT_EQ(chart.ChartType(), xlLine);
  EXPECT_EQ(errorNumber([&] { chart.ChartType(static_cast<XlChartType>(999)); }), kRefused);
  EXPECT_FALSE(chart.HasTitle());
  EXPECT_EQ(errorNumber([&] { chart.ChartTitle(); }), kRefused);
  chart.HasTitle(true);
  chart.ChartTitle().Text("学生成长图");
  EXPECT_EQ(chart.ChartTitle().Text(), "学生成长图");
  EXPECT_EQ(chart.ChartTitle().Caption(), "学生成长图");
  chart.HasTitle(false);
  EXPECT_FALSE(chart.HasTitle());
}

TEST_F(ChartTest, ProtectedDrawingObjectsRefuseChartChanges) {
  chart.HasTitle(true);
  growth.Protect({.Password = "pw", .DrawingObjects = true});
  Series& series = chart.SeriesCollection(1);
  Axis& axis = chart.Axes(xlValue);
  const std::vector<std::function<void()>> changes{
      [&] { series.XValues("=试卷分!R2C3:R2C4"); },
      [&] { series.Values("=试卷分!R3C3:R3C4"); },
      [&] { series.Name("x"); },
      [&] { chart.SeriesCollection().NewSeries(); },
      [&] { axis.MinimumScale(0); },
      [&] { axis.MinimumScaleIsAuto(false); },
      [&] { axis.Crosses(xlAxisCrossesCustom); },
      [&] { axis.CrossesAt(1); },
      [&] { axis.ReversePlotOrder(true); },
      [&] { chart.ChartType(xlLine); },
      [&] { chart.HasTitle(false); },
      [&] { chart.ChartTitle().Text("x"); },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) EXPECT_EQ(errorNumber(changes[i]), kRefused) << "change " << i;
  EXPECT_EQ(series.XValues(), "=试卷分!R2C3:R2C5");

  // The chart still follows the student picked on the protected sheet.
  bar.userSetValue(2);
  EXPECT_EQ(series.evaluatedValues(), (Points{70, 65, 88}));

  growth.Unprotect("pw");  // as the commands do before changing the chart
  series.XValues("=试卷分!R2C3:R2C4");
  EXPECT_EQ(series.XValues(), "=试卷分!R2C3:R2C4");
}

}  // namespace
}  // namespace tallowin::host
