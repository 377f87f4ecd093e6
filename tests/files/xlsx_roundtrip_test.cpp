// A small class workbook holding every kind of thing the host keeps: written,
// read into a new workbook, compared field by field, written again.
#include <gtest/gtest.h>

#include "files/xlsx/Xlsx.h"
#include "host/Application.h"
#include "host/Chart.h"
#include "host/Format.h"
#include "host/PageSetup.h"
#include "host/Shapes.h"
#include "host/Validation.h"
#include "support/host_errors.h"
#include "xlsx_test_support.h"

namespace tallowin::files {
namespace {

using namespace host;

constexpr int kStudents = 12;

// The class workbook in small: settings with controls, raw marks with a
// filled-down formula column, ranks, and the growth chart.
class EveryKindOfThing : public ::testing::Test {
 protected:
  EveryKindOfThing() {
    fillSettings();
    fillRawScores();
    fillRanks();
    fillGrowthChart();
    raw.Select();
  }

  void fillSettings() {
    settings.Range("A1").Value("班级设置");
    settings.Range("B2").Value(kStudents);
    settings.Range("D2").Value(2);
    settings.Range("G2").Value("2k3");
    settings.Range("B3").Value(true);
    settings.Range("C3").Value("=1/0");               // an error result
    settings.Range("D3").Value("=B2>10");             // a boolean result
    settings.Range("E3").Value("=\"共\"&B2&\"人\"");  // a text result
    settings.Range("F3").StoreValue(Variant(engine::ErrorCode::NA));
    settings.Range("G3").StoreValue(Variant("  前后有空格  "));
    settings.Range("H3").StoreValue(Variant(std::string("控制\x01字符_x0041_与\"引号\"<&>")));
    settings.Range("I3").Value(0.1 + 0.2);  // needs 17 digits to read back exactly
    settings.Range("J3").Value(-1.5e-300);
    const char* tests[] = {"期中", "月考", "期末"};
    for (int k = 0; k < 3; ++k) {
      settings.Cells(11 + k, 1).Value(k + 1);
      settings.Cells(11 + k, 2).Value(tests[k]);
      settings.Cells(11 + k, 3).Value(k == 0 ? 150 : 100);
    }
    settings.Range("B11:B13").Font().Bold(true);
    settings.Range("B11:B13").Font().Name("黑体");
    settings.Range("B11:B13").Font().Size(14);
    settings.Range("C11:C13").Font().Italic(true);
    settings.Range("C11:C13").NumberFormat("0.0");
    settings.Range("A10:C10").HorizontalAlignment(xlCenterAcrossSelection);
    settings.Range("A10").Value("考试列表");
    settings.Range("B5").Locked(false);
    settings.Range("B5").VerticalAlignment(xlTop);
    settings.Range("D5").WrapText(true);
    settings.Range("F5").ShrinkToFit(true);
    settings.Range("F5").NumberFormat("yyyy\"年\"m\"月\"d\"日\"");
    settings.Range("F5").Value(45536);
    settings.Range("H5").NumberFormat("@");
    settings.Range("A11:C13").Borders().LineStyle(xlContinuous);
    settings.Range("A11:C13").Borders(xlEdgeBottom).Weight(xlThick);
    settings.Range("A11:C13").Borders(xlEdgeTop).LineStyle(xlDash);
    settings.Range("A11:C13").Borders(xlEdgeTop).Weight(xlThick);  // no such pair in the file format
    settings.Range("A11:C13").Borders(xlEdgeLeft).ColorIndex(3);
    settings.Range("A11:C13").Borders(xlEdgeRight).LineStyle(xlDouble);

    CommandButton& button = settings.Shapes().addCommandButton("btnAddTestOK", "确定", {400, 120, 80, 24});
    button.Visible(false);
    button.PrintObject(true);  // neither kind's own default
    DropDown& tests2 = settings.Shapes().addDropDown("Drop Down 12", {300, 40, 120, 18});
    tests2.PrintObject(false);
    tests2.ListFillRange("$B$11:$B$13");
    tests2.LinkedCell("$D$2");
    tests2.DropDownLines(3);
    tests2.Display3DShading(true);

    settings.Range("B5").Validation().Add(
        {.Type = xlValidateList, .AlertStyle = xlValidAlertWarning, .Formula1 = "甲,乙,\"丙\""});
    Validation whole = settings.Range("C11:C20").Validation();
    whole.Add({.Type = xlValidateWholeNumber, .Operator = xlBetween, .Formula1 = "0", .Formula2 = "150"});
    whole.ErrorTitle("满分有误");
    whole.ErrorMessage("满分必须是 0 到 150 之间的整数");
    whole.InputTitle("满分");
    whole.InputMessage("请输入满分");
    whole.IMEMode(xlIMEModeOff);
    whole.IgnoreBlank(false);
    whole.ShowInput(false);
    // Given in R1C1: the text as given is kept, the file holds A1.
    settings.Range("D11:D20").Validation().Add(
        {.Type = xlValidateDecimal, .Operator = xlLessEqual, .Formula1 = "=R11C3"});
    // The anchor stays C20 after its own cells are taken out of the rule.
    settings.Range("E20:E30").Validation().Add({.Type = xlValidateCustom, .Formula1 = "=E20<>\"\""});
    settings.Range("E20:E21").Validation().Delete();

    settings.Protect(
        {.Password = "=mkpw+358", .DrawingObjects = true, .AllowFormattingColumns = true, .AllowSorting = true});
  }

  void fillRawScores() {
    raw.Range("A1").Value("初一（3）班语文成绩登记表");
    raw.Range("A2").Value("学号");
    raw.Range("B2").Value("姓名");
    raw.Range("C2").Value("期中");
    raw.Range("D2").Value("月考");
    raw.Range("E2").Value("合计");
    for (int i = 1; i <= kStudents; ++i) {
      raw.Cells(i + 2, 1).Value(i);
      raw.Cells(i + 2, 2).Value("学生" + std::to_string(i));
      raw.Cells(i + 2, 3).Value(60 + (i * 7) % 41 + 0.5 * (i % 2));
      if (i != 5) raw.Cells(i + 2, 4).Value(50 + (i * 11) % 50);
    }
    raw.Range("E3").Formula("=SUM(C3:D3)");
    raw.Range("E3:E" + std::to_string(kStudents + 2)).FillDown();
    raw.Range("F3").Formula("=RANK.EQ(C3,$C$3:$C$14)");
    raw.Range("G3").Formula("=RANK.AVG(C3,$C$3:$C$14)+COUNTIF(成绩,\">=90\")");

    raw.Rows(2).RowHeight(30);
    raw.Range("5:5").Hidden(true);
    raw.Rows(2).Font().Bold(true);
    raw.Columns(2).ColumnWidth(10);
    raw.Columns(3).ColumnWidth(7.3);
    raw.Range("H:H").Hidden(true);
    raw.Columns(9).NumberFormat("0.00");

    app.ActiveWindow();
    raw.Select();
    raw.Range("C3").Select();
    app.ActiveWindow().FreezePanes(true);
    raw.setSelection({engine::Area{3, 3, 5, 4}, engine::Area{8, 2, 8, 2}}, {4, 3});
    raw.view().scrollTopLeft = {3, 1};

    PageSetup& setup = raw.PageSetup();
    setup.PrintTitleRows("$1:$2");
    setup.PrintTitleColumns("$A:$B");
    setup.PrintArea("$A$1:$G$14");
    setup.Orientation(xlLandscape);
    setup.LeftMargin(50);  // inches that do not read back to the same points
    setup.TopMargin(36);
    setup.CenterHorizontally(true);
    setup.Zoom(85);
    setup.BlackAndWhite(true);
    setup.FirstPageNumber(3);
    setup.Order(xlOverThenDown);
    setup.CenterHeader("&\"宋体,加粗\"&14成绩登记表");
    setup.RightFooter("第 &P 页，共 &N 页");
    setup.LeftFooter("甲&&乙");
    setup.LeftHeader("左&C");  // its own "&C" would split off in the file's one text

    Names& names = book.Names();
    names.Add({.Name = "成绩", .RefersTo = "=$C$3:$C$14"});
    names.Add({.Name = "人数", .RefersTo = "=设置!$B$2"});
  }

  void fillRanks() {
    ranks.Range("A1").Value("学科名次表");
    for (int i = 1; i <= kStudents; ++i) ranks.Cells(i + 2, 3).Value(i);
    ranks.Range("D3").FormulaR1C1("=RANK(RC[-1],R3C[-1]:R14C[-1])");
    ranks.Range("D3:D14").FillDown();
    ranks.Protect({.Password = "pw", .DrawingObjects = true, .Contents = false, .UserInterfaceOnly = true});
  }

  void fillGrowthChart() {
    growth.Range("A1").Value(2);
    ChartObject& chart = growth.Shapes().addChart("图表 2", {20, 40, 480, 300});
    Chart& c = chart.Chart();
    c.ChartType(xlLineMarkers);
    c.HasTitle(true);
    c.ChartTitle().Text("学生成长图");
    Series& series = c.SeriesCollection().NewSeries();
    series.Name("学生2");
    series.Values("=试卷分!$C$4:$D$4");
    series.XValues("=试卷分!$C$2:$D$2");
    Series& second = c.SeriesCollection().NewSeries();
    second.Values("=成绩");
    Axis& value = c.Axes(xlValue);
    value.MinimumScale(-3);
    value.MaximumScale(3);
    value.MajorUnit(1);
    value.Crosses(xlAxisCrossesMinimum);
    c.Axes(xlCategory).ReversePlotOrder(true);

    ScrollBar& bar = growth.Shapes().addScrollBar("Scroll Bar 1", {500, 40, 18, 200});
    bar.Min(1);
    bar.Max(kStudents);
    bar.LargeChange(5);
    bar.LinkedCell("$A$1");
    ListBox& list = growth.Shapes().addListBox("List Box 4", {520, 40, 100, 200});
    list.ListFillRange("试卷分!$B$3:$B$14");
    list.MultiSelect(xlExtended);
    list.Value(4);
    growth.Select();
    list.Select();
    growth.PageSetup().Zoom(false);
    growth.PageSetup().FitToPagesTall(false);
  }

  Application app;
  RunningApplication running{app};
  Workbook& book = app.Workbooks().Add("班级.xlsx");
  Worksheet& settings = book.addSheet("设置");
  Worksheet& raw = book.addSheet("试卷分");
  Worksheet& ranks = book.addSheet("学科名次");
  Worksheet& growth = book.addSheet("成长图");
};

TEST_F(EveryKindOfThing, ReadsBackTheSameModelAndWritesTheSameBytes) {
  const std::string first = writeXlsx(book);
  Workbook& copy = app.Workbooks().Add("副本.xlsx");
  const XlsxReport report = readXlsx(first, copy, "班级.xlsx");
  EXPECT_TRUE(report.unsupported.empty());
  EXPECT_TRUE(report.notes.empty()) << (report.notes.empty() ? "" : report.notes.front());
  testing::expectSameWorkbook(book, copy);
  const std::string second = writeXlsx(copy);
  const auto firstParts = testing::partsOf(first);
  const auto secondParts = testing::partsOf(second);
  ASSERT_EQ(firstParts.size(), secondParts.size());
  for (std::size_t i = 0; i < firstParts.size(); ++i) {
    EXPECT_EQ(firstParts[i].first, secondParts[i].first);
    EXPECT_EQ(firstParts[i].second, secondParts[i].second) << firstParts[i].first;
  }
  EXPECT_TRUE(first == second);
}

TEST_F(EveryKindOfThing, WritingTwiceGivesTheSameBytes) { EXPECT_EQ(writeXlsx(book), writeXlsx(book)); }

TEST_F(EveryKindOfThing, ProtectionAndPasswordsSurvive) {
  Workbook& copy = app.Workbooks().Add("副本.xlsx");
  readXlsx(writeXlsx(book), copy, "班级.xlsx");
  Worksheet& sheet = copy.Worksheets("设置");
  EXPECT_TRUE(sheet.ProtectContents());
  EXPECT_EQ(errorNumber([&] { sheet.Unprotect("wrong"); }), kRefused);
  sheet.Unprotect("=mkpw+358");
  EXPECT_FALSE(sheet.ProtectContents());
  Worksheet& ranksCopy = copy.Worksheets("学科名次");
  EXPECT_FALSE(ranksCopy.ProtectContents());
  EXPECT_TRUE(ranksCopy.ProtectDrawingObjects());
  EXPECT_TRUE(ranksCopy.protection().userInterfaceOnly);
}

TEST_F(EveryKindOfThing, FormulasComputeAfterReading) {
  Workbook& copy = app.Workbooks().Add("副本.xlsx");
  readXlsx(writeXlsx(book), copy, "班级.xlsx");
  Worksheet& sheet = copy.Worksheets("试卷分");
  // Student 1: 67.5 + 61; student 3 has no second mark.
  EXPECT_EQ(sheet.Range("E3").Value(), Variant(67.5 + 61));
  EXPECT_EQ(sheet.Range("E7").Formula(), "=SUM(C7:D7)");
  sheet.Range("C3").Value(100);
  EXPECT_EQ(sheet.Range("E3").Value(), Variant(161.0));
  EXPECT_EQ(copy.Worksheets("学科名次").Range("D5").FormulaR1C1(), "=RANK(RC[-1],R3C[-1]:R14C[-1])");
}

}  // namespace
}  // namespace tallowin::files
