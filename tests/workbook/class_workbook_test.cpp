// The prepared class workbook against the layout the add-in relies on:
// sheets, cells, labels, unlocked cells, protection and passwords, controls,
// names, the chart's series and the rule of the chosen score sheet.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "files/xlsx/Xlsx.h"
#include "support/class_workbook.h"
#include "support/host_errors.h"
#include "support/host_settings.h"
#include "workbook/ClassWorkbook.h"

namespace tallowin::workbooktest {
namespace {

using testing::ClassWorkbook;

using host::Variant;

TEST(ClassWorkbook, HoldsTheEightSheetsInTabOrder) {
  ClassWorkbook w;
  const std::vector<std::string> expected{"设置",     "试卷分",   "折算分", "标准分",
                                          "学科名次", "整体统计", "成长图", "报表"};
  ASSERT_EQ(w.book.Worksheets().Count(), 8);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(w.book.Worksheets(i).Name(), expected[static_cast<std::size_t>(i - 1)]);
  EXPECT_EQ(&w.app.ActiveSheet(), &w.settings());
}

TEST(ClassWorkbook, IsBuiltOnlyOnAnEmptyWorkbook) {
  ClassWorkbook w;
  EXPECT_EQ(host::errorNumber([&] { workbook::buildClassWorkbook(w.book); }), host::kRefused);
  EXPECT_EQ(w.book.Worksheets().Count(), 8);
}

struct CellCase {
  std::string_view sheet;
  std::string_view cell;
  Variant value;
};

TEST(ClassWorkbook, StartsWithTheLayoutsCellsAndLabels) {
  ClassWorkbook w;
  const std::vector<CellCase> cases{
      // the state cells and what row 1 calls them
      {"设置", "B2", Variant(0.0)},
      {"设置", "C2", Variant()},
      {"设置", "D2", Variant(1.0)},
      {"设置", "G2", Variant("2k3")},
      {"设置", "H2", Variant()},
      {"设置", "I2", Variant()},
      {"设置", "B1", Variant("学生人数")},
      {"设置", "C1", Variant("待确认行")},
      {"设置", "D1", Variant("当前考试")},
      {"设置", "G1", Variant("版本标记")},
      {"设置", "H1", Variant("输入隐藏")},
      {"设置", "I1", Variant("高亮显示")},
      // the header fields, empty, each with its label on its left
      {"设置", "A5", Variant("学期：")},
      {"设置", "C5", Variant("班级：")},
      {"设置", "E5", Variant("科目：")},
      {"设置", "G5", Variant("教师：")},
      {"设置", "I5", Variant("学年：")},
      {"设置", "B5", Variant()},
      {"设置", "D5", Variant()},
      {"设置", "F5", Variant()},
      {"设置", "H5", Variant()},
      {"设置", "J5", Variant()},
      // the test list: headings and test 1
      {"设置", "A10", Variant("序号")},
      {"设置", "B10", Variant("考试名称")},
      {"设置", "C10", Variant("分制")},
      {"设置", "D10", Variant("折算分制")},
      {"设置", "E10", Variant("折算比例")},
      {"设置", "F10", Variant("优秀线")},
      {"设置", "G10", Variant("良好线")},
      {"设置", "H10", Variant("中等线")},
      {"设置", "I10", Variant("及格线")},
      {"设置", "J10", Variant("低分线")},
      {"设置", "K10", Variant("特低分线")},
      {"设置", "A11", Variant(1.0)},
      {"设置", "B11", Variant()},
      {"设置", "A12", Variant()},
      // the students' headings of the four student sheets
      {"试卷分", "A2", Variant("学号")},
      {"试卷分", "B2", Variant("姓名")},
      {"试卷分", "A1", Variant()},
      {"试卷分", "C2", Variant()},
      {"折算分", "A2", Variant("学号")},
      {"标准分", "B2", Variant("姓名")},
      {"学科名次", "A2", Variant("学号")},
      // the statistics' labels: the group at its first row, every item
      {"整体统计", "A3", Variant("基本情况")},
      {"整体统计", "B3", Variant("参考人数")},
      {"整体统计", "B4", Variant("满分")},
      {"整体统计", "B5", Variant("最高分")},
      {"整体统计", "B6", Variant("平均分")},
      {"整体统计", "B7", Variant("最低分")},
      {"整体统计", "B8", Variant("平均差")},
      {"整体统计", "B9", Variant("难度系数")},
      {"整体统计", "A10", Variant("分段人数")},
      {"整体统计", "B10", Variant("优秀（≥优秀线）")},
      {"整体统计", "B13", Variant("及格（≥及格线）")},
      {"整体统计", "B14", Variant("不及格（<及格线）")},
      {"整体统计", "B16", Variant("特低分（<特低分线）")},
      {"整体统计", "A17", Variant("分段比例（%）")},
      {"整体统计", "B17", Variant("优秀")},
      {"整体统计", "B23", Variant("特低分")},
      {"整体统计", "A1", Variant()},
      {"整体统计", "C2", Variant()},
      {"整体统计", "A24", Variant()},
      // the growth chart's cells and labels
      {"成长图", "A1", Variant("学生序号")},
      {"成长图", "A2", Variant(1.0)},
      {"成长图", "F1", Variant("学生成长图")},
      {"成长图", "A29", Variant("数据来源：")},
      {"成长图", "B29", Variant("试卷分")},
  };
  for (const CellCase& c : cases)
    EXPECT_EQ(w.sheet(c.sheet).Range(c.cell).Value(), c.value) << c.sheet << "!" << c.cell;
  for (int row = 3; row <= 23; ++row)
    EXPECT_TRUE(w.sheet("整体统计").Cells(row, 2).Value().isText()) << "row " << row << " has no label";
  EXPECT_EQ(w.settings().Range("B2").Formula(), "=COUNTA(试卷分!B3:B999)");
}

TEST(ClassWorkbook, CountsTheStudentsAsTheirNamesAreTyped) {
  ClassWorkbook w;
  w.typeClassList({"张三", "李四", "王五"});
  EXPECT_EQ(w.settings().Range("B2").Value(), Variant(3.0));
  w.user.typeIn(w.raw(), {4, 2}, "");
  EXPECT_EQ(w.settings().Range("B2").Value(), Variant(2.0));
}

struct LockCase {
  std::string_view sheet;
  std::string_view cell;
  bool locked;
};

TEST(ClassWorkbook, UnlocksTheCellsWrittenOnProtectedSheets) {
  ClassWorkbook w;
  const std::vector<LockCase> cases{
      {"设置", "E11", false},    {"设置", "H2", false},      {"设置", "I2", false},       {"设置", "B5", false},
      {"设置", "D5", false},     {"设置", "F5", false},      {"设置", "H5", false},       {"设置", "J5", false},
      {"设置", "B11", false},    {"设置", "K11", false},     {"设置", "B40", false},      {"设置", "K999", false},
      {"设置", "A11", true},     {"设置", "B2", true},       {"设置", "C2", true},        {"设置", "D2", true},
      {"设置", "G2", true},      {"设置", "A5", true},       {"设置", "C5", true},        {"设置", "B10", true},
      {"设置", "L11", true},     {"整体统计", "A1", false},  {"整体统计", "C2", false},   {"整体统计", "IV2", false},
      {"整体统计", "C3", false}, {"整体统计", "D23", false}, {"整体统计", "IV23", false}, {"整体统计", "A2", true},
      {"整体统计", "B3", true},  {"整体统计", "C1", true},   {"整体统计", "C24", true},   {"成长图", "F1", false},
      {"成长图", "A2", false},   {"成长图", "B29", false},   {"成长图", "A1", true},      {"成长图", "A29", true},
  };
  for (const LockCase& c : cases)
    EXPECT_EQ(w.sheet(c.sheet).Range(c.cell).Locked(), c.locked) << c.sheet << "!" << c.cell;
}

TEST(ClassWorkbook, LetsTheTeacherTypeOnlyIntoTheInputCellsOfTheProtectedSheets) {
  ClassWorkbook w;
  EXPECT_EQ(w.user.typeIn(w.settings(), {5, 4}, "初二(3)班"), host::TypedResult::Stored);
  EXPECT_EQ(w.user.typeIn(w.settings(), {12, 2}, "期中"), host::TypedResult::Stored);
  EXPECT_EQ(w.user.typeIn(w.sheet("成长图"), {29, 2}, "标准分"), host::TypedResult::Stored);
  EXPECT_EQ(host::errorNumber([&] { w.user.typeIn(w.settings(), {2, 4}, "3"); }), host::kRefused);
  EXPECT_EQ(host::errorNumber([&] { w.user.typeIn(w.sheet("整体统计"), {3, 2}, "人数"); }), host::kRefused);
  EXPECT_EQ(w.settings().Range("D2").Value(), Variant(1.0));
}

TEST(ClassWorkbook, ProtectsItsThreeSheetsWithThePasswordSettings) {
  ClassWorkbook w;
  const host::SheetProtection& settings = w.settings().protection();
  EXPECT_TRUE(settings.contents);
  EXPECT_TRUE(settings.drawingObjects);
  EXPECT_TRUE(settings.password.matches("=mkpw+358"));

  const host::SheetProtection& stats = w.sheet("整体统计").protection();
  EXPECT_TRUE(stats.password.matches("=mkpw+358"));
  for (bool option : {stats.drawingObjects, stats.contents, stats.scenarios, stats.allowFormattingCells,
                      stats.allowFormattingColumns, stats.allowFormattingRows, stats.allowInsertingColumns})
    EXPECT_TRUE(option);
  EXPECT_FALSE(stats.allowDeletingColumns);

  const host::SheetProtection& chart = w.sheet("成长图").protection();
  EXPECT_TRUE(chart.password.matches("=Qarvix+"));
  EXPECT_FALSE(chart.password.matches("=mkpw+358"));
  EXPECT_TRUE(chart.drawingObjects);
  EXPECT_TRUE(chart.allowFormattingColumns);
  EXPECT_FALSE(chart.allowFormattingCells);

  for (std::string_view open : {"试卷分", "折算分", "标准分", "学科名次", "报表"})
    EXPECT_FALSE(w.sheet(open).protection().isProtected()) << open;
}

TEST(ClassWorkbook, ProtectsWithThePasswordsOfTheSettingsFile) {
  host::Settings settings;
  settings.readText("SheetPassword = 甲乙\nChartPassword = 丙丁", "test");
  host::Application app(settings);
  host::RunningApplication running(app);
  host::Workbook& book = app.Workbooks().Add("班级.xlsx");
  workbook::buildClassWorkbook(book);
  EXPECT_TRUE(book.Worksheets("设置").protection().password.matches("甲乙"));
  EXPECT_TRUE(book.Worksheets("整体统计").protection().password.matches("甲乙"));
  EXPECT_TRUE(book.Worksheets("成长图").protection().password.matches("丙丁"));
}

TEST(ClassWorkbook, OnThe2000HostIsMarked2kAndProtectedWithoutAllowOptions) {
  ClassWorkbook w(host::hostOfVersion("9.0"));
  EXPECT_EQ(w.settings().Range("G2").Value(), Variant("2k"));
  const host::SheetProtection& stats = w.sheet("整体统计").protection();
  EXPECT_TRUE(stats.drawingObjects);
  EXPECT_FALSE(stats.allowFormattingCells);
  EXPECT_FALSE(stats.allowInsertingColumns);
  EXPECT_FALSE(w.sheet("成长图").protection().allowFormattingColumns);
}

TEST(ClassWorkbook, HasTheSettingsControls) {
  ClassWorkbook w;
  host::Shape& confirm = w.settings().Control("btnAddTestOK");
  EXPECT_EQ(confirm.Type(), host::msoOLEControlObject);
  EXPECT_FALSE(confirm.Visible());
  EXPECT_EQ(confirm.Caption(), "确定");

  host::Shape& tests = w.settings().Shapes()("Drop Down 12");
  EXPECT_EQ(tests.FormControlType(), host::xlDropDown);
  EXPECT_EQ(tests.ListFillRange(), "$B$11");  // the host writes a one-cell list range as its cell
}

bool overlap(const host::ShapeBounds& a, const host::ShapeBounds& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}

// One-key analysis runs from a button beside the drop-down of tests: right
// of the test list and above its first row, where no command writes a cell
// or moves rows, and clear of the other two controls.
TEST(ClassWorkbook, HasTheOneKeyButtonBesideTheTestDropDown) {
  ClassWorkbook w;
  host::Worksheet& settings = w.settings();
  host::Shape& oneKey = settings.Control("btnOneKey");
  EXPECT_EQ(oneKey.Type(), host::msoOLEControlObject);
  EXPECT_EQ(oneKey.Caption(), "一键分析");
  EXPECT_TRUE(oneKey.Visible());

  // In the drop-down's row (row 10, the headings of the test list), just
  // right of it, so right of the list's columns A to K.
  const host::ShapeBounds& at = oneKey.bounds();
  const host::ShapeBounds& tests = settings.Shapes()("Drop Down 12").bounds();
  EXPECT_DOUBLE_EQ(at.top, tests.top);
  EXPECT_DOUBLE_EQ(at.height, tests.height);
  EXPECT_NEAR(at.left, tests.left + tests.width, 0.01);
  EXPECT_GT(at.width, 60);  // room for its four characters
  EXPECT_FALSE(overlap(at, settings.Control("btnAddTestOK").bounds()));
  EXPECT_EQ(settings.PageSetup().PrintArea(), "");  // and the Settings sheet has no print area
  // The button is a drawing object of the protected sheet: the teacher
  // clicks it but cannot move or change it.
  EXPECT_EQ(host::errorNumber([&] { oneKey.Caption("别的"); }), host::kRefused);
}

// The button lives in the host's own part of the file, with its name,
// caption and place.
TEST(ClassWorkbook, TheOneKeyButtonIsWrittenToTheFileAndReadBack) {
  ClassWorkbook w;
  const std::string file = files::writeXlsx(w.book);
  host::Workbook& reread = w.app.Workbooks().Add("再读.xlsx");
  files::readXlsx(file, reread, "班级.xlsx");
  host::Shape& button = reread.Worksheets("设置").Control("btnOneKey");
  const host::Shape& built = w.settings().Control("btnOneKey");
  EXPECT_EQ(button.Caption(), "一键分析");
  EXPECT_TRUE(button.Visible());
  EXPECT_DOUBLE_EQ(button.Left(), built.Left());
  EXPECT_DOUBLE_EQ(button.Top(), built.Top());
  EXPECT_DOUBLE_EQ(button.Width(), built.Width());
  EXPECT_DOUBLE_EQ(button.Height(), built.Height());
}

TEST(ClassWorkbook, HasTheGrowthChartsControlsNamesAndChart) {
  ClassWorkbook w;
  host::Worksheet& sheet = w.sheet("成长图");
  host::Shape& scroll = sheet.Shapes()("Scroll Bar 1");
  EXPECT_EQ(scroll.FormControlType(), host::xlScrollBar);
  EXPECT_EQ(scroll.Min(), 1);
  EXPECT_EQ(scroll.Max(), 1);  // no students yet: B2 is 0, and the bar still has one position
  EXPECT_EQ(scroll.LinkedCell(), "$A$2");

  host::Shape& list = sheet.Shapes()("List Box 4");
  EXPECT_EQ(list.FormControlType(), host::xlListBox);
  EXPECT_EQ(list.ListFillRange(), "试卷分!$B$3");
  EXPECT_EQ(list.LinkedCell(), "$A$2");
  EXPECT_EQ(list.MultiSelect(), host::xlNone);

  EXPECT_EQ(w.book.Names().RefersToR1C1("学生"), "=OFFSET(试卷分!R2C1,成长图!R2C1,0,1,2)");
  EXPECT_EQ(w.book.Names().RefersToR1C1("成绩"), "=OFFSET(学生,,2,,1)");

  host::Chart& chart = sheet.ChartObjects("图表 2").Chart();
  EXPECT_EQ(chart.ChartType(), host::xlLineMarkers);
  ASSERT_TRUE(chart.HasTitle());
  EXPECT_EQ(chart.ChartTitle().Text(), "学生成长图");
  ASSERT_EQ(chart.SeriesCollection().Count(), 1);
  EXPECT_EQ(chart.SeriesCollection(1).Values(), "=成绩");
  EXPECT_EQ(chart.SeriesCollection(1).XValues(), "=试卷分!R2C3:R2C3");

  EXPECT_EQ(sheet.PageSetup().PrintArea(), "$A$1:$L$29");
}

TEST(ClassWorkbook, OffersTheThreeScoreSheetsInB29) {
  ClassWorkbook w;
  const host::Validation rule = w.sheet("成长图").Range("B29").Validation();
  EXPECT_EQ(rule.Type(), host::xlValidateList);
  EXPECT_EQ(rule.Formula1(), "试卷分,折算分,标准分");
  EXPECT_EQ(w.user.typeIn(w.sheet("成长图"), {29, 2}, "折算分"), host::TypedResult::Stored);
  EXPECT_EQ(w.user.typeIn(w.sheet("成长图"), {29, 2}, "报表"), host::TypedResult::Declined);
  EXPECT_EQ(w.prompts->transcript().back().title, "数据来源");
  EXPECT_EQ(w.sheet("成长图").Range("B29").Value(), Variant("折算分"));
}

// Once the growth chart command has set the names for two tests, the chart
// follows whichever student the scroll bar picks.
TEST(ClassWorkbook, ChartFollowsTheStudentPickedWithTheScrollBar) {
  ClassWorkbook w;
  w.typeClassList({"张三", "李四"});
  for (auto [row, col, mark] : {std::tuple{3, 3, "80"}, {3, 4, "85"}, {4, 3, "60"}, {4, 4, "75"}})
    w.user.typeIn(w.raw(), {row, col}, mark);
  w.book.Names().Add({.Name = "成绩", .RefersToR1C1 = "=OFFSET(学生,,2,,2)"});

  host::Worksheet& sheet = w.sheet("成长图");
  host::Chart& chart = sheet.ChartObjects("图表 2").Chart();
  using Points = std::vector<std::optional<double>>;
  EXPECT_EQ(chart.SeriesCollection(1).evaluatedValues(), (Points{80.0, 85.0}));
  sheet.Unprotect(w.chartPassword());
  sheet.Shapes()("Scroll Bar 1").Max(2);
  sheet.Protect({.Password = w.chartPassword(), .DrawingObjects = true, .AllowFormattingColumns = true});
  sheet.Shapes()("Scroll Bar 1").userSetValue(2);
  EXPECT_EQ(sheet.Range("A2").Value(), Variant(2.0));
  EXPECT_EQ(chart.SeriesCollection(1).evaluatedValues(), (Points{60.0, 75.0}));
}

TEST(ClassWorkbook, SetsUpPrintingOfTheTables) {
  ClassWorkbook w;
  for (std::string_view name : {"试卷分", "折算分", "标准分", "学科名次", "整体统计"}) {
    EXPECT_EQ(w.sheet(name).PageSetup().PrintTitleRows(), "$1:$2") << name;
    EXPECT_EQ(w.sheet(name).PageSetup().PrintTitleColumns(), "$A:$B") << name;
  }
  host::PageSetup& chart = w.sheet("成长图").PageSetup();
  EXPECT_EQ(chart.Orientation(), host::xlLandscape);
  EXPECT_EQ(chart.FitToPagesWide(), Variant(1.0));
}

// The add-in frames each test row and the statistics table as it adds a
// test; the first test's are framed the same way.
TEST(ClassWorkbook, FramesTheFirstTestLikeTheAddInFramesLaterOnes) {
  ClassWorkbook w;
  const host::Range row = w.settings().Range("A11:K11");
  EXPECT_EQ(row.Borders(host::xlEdgeLeft).Weight(), host::xlMedium);
  EXPECT_EQ(row.Borders(host::xlEdgeBottom).Weight(), host::xlMedium);
  EXPECT_EQ(row.Borders(host::xlEdgeLeft).ColorIndex(), 31);
  EXPECT_EQ(w.settings().Range("C11").Borders(host::xlEdgeLeft).Weight(), host::xlThin);
  const host::Range table = w.sheet("整体统计").Range("A2:C23");
  EXPECT_EQ(table.Borders(host::xlEdgeTop).Weight(), host::xlMedium);
  EXPECT_EQ(table.Borders(host::xlEdgeTop).ColorIndex(), 14);
  EXPECT_EQ(w.sheet("整体统计").Range("B5").Borders(host::xlEdgeTop).Weight(), host::xlThin);
}

TEST(ClassWorkbook, GivesTitlesALargerBoldFont) {
  ClassWorkbook w;
  for (auto [name, cell] : {std::pair{"试卷分", "A1"}, {"整体统计", "A1"}, {"成长图", "F1"}}) {
    const host::Font font = w.sheet(name).Range(cell).Font();
    EXPECT_EQ(font.Name(), "宋体");
    EXPECT_TRUE(font.Bold()) << name;
    EXPECT_GT(font.Size(), 12) << name;
  }
  EXPECT_TRUE(w.settings().Range("B10").Font().Bold());
}

}  // namespace
}  // namespace tallowin::workbooktest
