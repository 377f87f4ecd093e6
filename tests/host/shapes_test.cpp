// Shapes and form controls: the kinds and their members, linked cells,
// selection, protection, structure edits and what the user does with them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/Application.h"
#include "host/Error.h"
#include "host/Shapes.h"
#include "support/host_errors.h"

namespace tallowin::host {
namespace {

struct RecordingEvents : WorkbookEvents {
  std::vector<std::string> heard;
  void ControlClicked(Worksheet& sheet, const std::string& control) override {
    heard.push_back("click " + sheet.Name() + " " + control);
  }
  void ControlChanged(Worksheet& sheet, const std::string& control) override {
    heard.push_back("change " + sheet.Name() + " " + control);
  }
  void SheetChange(Worksheet& sheet, const Range& target) override {
    heard.push_back("cells " + sheet.Name() + " " + target.Address());
  }
};

constexpr ShapeBounds kBox{.left = 10, .top = 20, .width = 120, .height = 18};

// The class workbook's sheets with their controls: the Settings sheet with
// the confirm button and the test drop-down, the Growth Chart sheet with the
// scroll bar and the list box over the students of the Raw Score sheet.
class ShapesTest : public ::testing::Test {
 protected:
  ShapesTest() {
    for (int i = 1; i <= 40; ++i) raw.Cells(i + 2, 2).Value("学生" + std::to_string(i));
    const char* testNames[] = {"期中", "月考", "期末"};
    for (int k = 0; k < 3; ++k) settings.Cells(11 + k, 2).Value(testNames[k]);
    growth.Select();
    book.setEvents(events);  // the tests hear what happens after the set-up's writes
  }

  Application app;
  RunningApplication running{app};
  Workbook& book = app.Workbooks().Add("班级.xlsx");
  Worksheet& settings = book.addSheet("设置");
  Worksheet& raw = book.addSheet("试卷分");
  Worksheet& growth = book.addSheet("成长图");
  std::shared_ptr<RecordingEvents> events = std::make_shared<RecordingEvents>();
  CommandButton& button = settings.Shapes().addCommandButton("btnAddTestOK", "确定", kBox);
  DropDown& tests = settings.Shapes().addDropDown("Drop Down 12", kBox);
  ScrollBar& bar = growth.Shapes().addScrollBar("Scroll Bar 1", kBox);
  ListBox& list = growth.Shapes().addListBox("List Box 4", kBox);
};

TEST_F(ShapesTest, FoundByNameAndNumber) {
  EXPECT_EQ(&growth.Shapes()("scroll bar 1"), &bar);  // caseless
  EXPECT_EQ(&settings.Control("btnAddTestOK"), &button);
  EXPECT_EQ(&growth.Shapes()(2), &list);
  EXPECT_EQ(growth.Shapes().Count(), 2);
  EXPECT_EQ(growth.Shapes().find("图表 2"), nullptr);
  EXPECT_EQ(errorNumber([&] { growth.Shapes()("Drop Down 12"); }), kSubscriptOutOfRange);
  EXPECT_EQ(errorNumber([&] { growth.Shapes()(3); }), kSubscriptOutOfRange);
  EXPECT_EQ(errorNumber([&] { growth.Shapes()(0); }), kSubscriptOutOfRange);
  EXPECT_EQ(errorNumber([&] { growth.ChartObjects("Scroll Bar 1"); }), kSubscriptOutOfRange);
}

TEST_F(ShapesTest, KindsAndTheirTypes) {
  ChartObject& chart = growth.Shapes().addChart("图表 2", kBox);
  EXPECT_EQ(button.Type(), msoOLEControlObject);
  EXPECT_EQ(tests.Type(), msoFormControl);
  EXPECT_EQ(chart.Type(), msoChart);
  EXPECT_EQ(tests.FormControlType(), xlDropDown);
  EXPECT_EQ(bar.FormControlType(), xlScrollBar);
  EXPECT_EQ(list.FormControlType(), xlListBox);
  EXPECT_EQ(list.kind(), ShapeKind::ListBox);
  EXPECT_EQ(errorNumber([&] { button.FormControlType(); }), kRefused);
  EXPECT_EQ(bar.bounds().width, 120);
}

// A new command button stays off paper, as the spreadsheet leaves it; the
// other kinds print with their cells until told otherwise.
TEST_F(ShapesTest, EachKindPrintsAsTheSpreadsheetStartsIt) {
  ChartObject& chart = growth.Shapes().addChart("图表 2", kBox);
  EXPECT_FALSE(button.PrintObject());
  for (Shape* shape : std::initializer_list<Shape*>{&tests, &bar, &list, &chart})
    EXPECT_TRUE(shape->PrintObject()) << shape->Name();
  button.PrintObject(true);
  list.PrintObject(false);
  EXPECT_TRUE(button.PrintObject());
  EXPECT_FALSE(list.PrintObject());
}

TEST_F(ShapesTest, MembersOfAnotherKindAreNotSupported) {
  Shape& asButton = button;
  Shape& asBar = bar;
  Shape& asList = list;
  Shape& asDropDown = tests;
  const std::vector<std::function<void()>> calls{
      [&] { asButton.Min(1); },          [&] { asButton.LinkedCell("$A$2"); },
      [&] { asButton.userSetValue(1); }, [&] { asBar.Caption("x"); },
      [&] { asBar.ListFillRange(); },    [&] { asBar.userClick(); },
      [&] { asBar.ListCount(); },        [&] { asButton.List(1); },
      [&] { asList.DropDownLines(3); },  [&] { asList.Max(3); },
      [&] { asDropDown.MultiSelect(); }, [&] { asDropDown.Chart(); },
      [&] { asDropDown.Activate(); },
  };
  for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(errorNumber(calls[i]), kNotSupported) << "call " << i;
}

TEST_F(ShapesTest, NamesAreUniquePerSheetAndPositionsChecked) {
  EXPECT_EQ(errorNumber([&] { settings.Shapes().addListBox("drop down 12", kBox); }), kRefused);
  EXPECT_EQ(errorNumber([&] { settings.Shapes().addListBox("", kBox); }), kRefused);
  EXPECT_EQ(errorNumber([&] { settings.Shapes().addListBox("x", {.left = -1, .width = 5, .height = 5}); }), kRefused);
  EXPECT_EQ(errorNumber([&] { bar.Width(-3); }), kRefused);
  EXPECT_EQ(growth.Shapes().addDropDown("Drop Down 12", kBox).Name(), "Drop Down 12");  // another sheet
  EXPECT_EQ(settings.Shapes().Count(), 2);
}

TEST_F(ShapesTest, ScrollBarSettingsAsTheGrowthChartSetsThem) {
  bar.Min(1);
  bar.Max(40);
  bar.SmallChange(1);
  bar.LargeChange(10);
  bar.LinkedCell("$A$2");
  bar.Display3DShading(true);
  EXPECT_EQ(bar.Min(), 1);
  EXPECT_EQ(bar.Max(), 40);
  EXPECT_EQ(bar.SmallChange(), 1);
  EXPECT_EQ(bar.LargeChange(), 10);
  EXPECT_EQ(bar.LinkedCell(), "$A$2");
  EXPECT_TRUE(bar.Display3DShading());

  bar.userSetValue(5);  // the user moves the scroll bar
  EXPECT_EQ(growth.Range("A2").Value(), Variant(5.0));
  growth.Range("A2").Value(7);
  EXPECT_EQ(bar.Value(), 7);
}

TEST_F(ShapesTest, ScrollBarRanges) {
  EXPECT_EQ(bar.Min(), 0);  // the spreadsheet's defaults
  EXPECT_EQ(bar.Max(), 100);
  for (int bad : {-1, 30001}) {
    EXPECT_EQ(errorNumber([&] { bar.Min(bad); }), kRefused) << bad;
    EXPECT_EQ(errorNumber([&] { bar.Max(bad); }), kRefused) << bad;
  }
  EXPECT_EQ(errorNumber([&] { bar.SmallChange(0); }), kRefused);
  EXPECT_EQ(errorNumber([&] { bar.LargeChange(30001); }), kRefused);
  bar.Min(30000);
  bar.Max(0);
  EXPECT_EQ(bar.Max(), 0);
}

TEST_F(ShapesTest, ScrollBarValueIsKeptBetweenMinAndMax) {
  bar.Min(1);
  bar.Max(40);
  bar.LinkedCell("$A$2");
  struct Case {
    int set;
    int value;
  };
  for (const Case& c : std::vector<Case>{{5, 5}, {40, 40}, {41, 40}, {0, 1}, {-7, 1}, {30000, 40}}) {
    bar.Value(c.set);
    EXPECT_EQ(bar.Value(), c.value) << c.set;
    EXPECT_EQ(growth.Range("A2").Value(), Variant(static_cast<double>(c.value))) << c.set;
  }
}

TEST_F(ShapesTest, ValueReadFromTheLinkedCell) {
  bar.Min(1);
  bar.Max(40);
  bar.LinkedCell("$A$2");
  struct Case {
    const char* cell;  // typed into A2
    int value;
  };
  // A text, an empty cell or an error reads as 0, which Min raises to 1; a
  // fraction is cut to its whole part.
  for (const Case& c :
       std::vector<Case>{{"12", 12}, {"12.9", 12}, {"99", 40}, {"张三", 1}, {"", 1}, {"#N/A", 1}, {"=3*4", 12}}) {
    growth.Range("A2").Value(c.cell);
    EXPECT_EQ(bar.Value(), c.value) << c.cell;
  }
}

TEST_F(ShapesTest, ValueWithoutLinkedCellStaysInTheControl) {
  bar.Value(30);
  EXPECT_EQ(bar.Value(), 30);
  EXPECT_TRUE(growth.Range("A2").Value().isEmpty());
  bar.Max(20);  // a smaller range brings the value in
  EXPECT_EQ(bar.Value(), 20);
  bar.LinkedCell("");
  EXPECT_EQ(bar.LinkedCell(), "");
  EXPECT_EQ(errorNumber([&] { bar.LinkedCell("$A$2:$B$3"); }), kRefused);
  EXPECT_EQ(errorNumber([&] { bar.LinkedCell("A2,B3"); }), kRefused);
  EXPECT_EQ(errorNumber([&] { bar.LinkedCell("不存在!$A$2"); }), kRefused);
  EXPECT_EQ(errorNumber([&] { bar.LinkedCell("$A$"); }), kRefused);
}

TEST_F(ShapesTest, ListBoxListsTheStudents) {
  list.ListFillRange("试卷分!$B$3:$B$42");
  list.LinkedCell("$A$2");
  list.MultiSelect(xlNone);
  list.Display3DShading(true);
  EXPECT_EQ(list.ListFillRange(), "试卷分!$B$3:$B$42");
  EXPECT_EQ(list.MultiSelect(), xlNone);
  const std::vector<std::string> items = list.List();
  ASSERT_EQ(items.size(), 40u);
  EXPECT_EQ(items.front(), "学生1");
  EXPECT_EQ(items.back(), "学生40");
  EXPECT_EQ(list.ListCount(), 40);
  EXPECT_EQ(list.List(1), "学生1");
  EXPECT_EQ(list.List(40), "学生40");
  EXPECT_EQ(errorNumber([&] { list.List(0); }), kRefused);
  EXPECT_EQ(errorNumber([&] { list.List(41); }), kRefused);
  EXPECT_EQ(errorNumber([&] { list.MultiSelect(3); }), kRefused);
}

TEST_F(ShapesTest, ListBoxAndScrollBarShareTheirLinkedCell) {
  list.ListFillRange("试卷分!$B$3:$B$42");
  list.LinkedCell("$A$2");
  bar.Min(1);
  bar.Max(40);
  bar.LinkedCell("$A$2");
  bar.userSetValue(6);
  EXPECT_EQ(list.ListIndex(), 6);
  EXPECT_EQ(list.List()[static_cast<std::size_t>(list.ListIndex() - 1)], "学生6");
  list.userSetValue(3);
  EXPECT_EQ(bar.Value(), 3);
  EXPECT_EQ(growth.Range("A2").Value(), Variant(3.0));
}

TEST_F(ShapesTest, ListValueNamesAnItemOrNothing) {
  tests.ListFillRange("$B$11:$B$14");
  tests.LinkedCell("$H$2");
  EXPECT_EQ(tests.List(), (std::vector<std::string>{"期中", "月考", "期末", ""}));
  struct Case {
    const char* cell;
    int value;
  };
  for (const Case& c : std::vector<Case>{{"2", 2}, {"4", 4}, {"5", 0}, {"0", 0}, {"-1", 0}, {"期中", 0}}) {
    settings.Range("H2").Value(c.cell);
    EXPECT_EQ(tests.Value(), c.value) << c.cell;
    EXPECT_EQ(tests.ListIndex(), c.value) << c.cell;
  }
  tests.ListIndex(3);
  EXPECT_EQ(settings.Range("H2").Value(), Variant(3.0));
  EXPECT_EQ(errorNumber([&] { tests.Value(5); }), kRefused);
  EXPECT_EQ(errorNumber([&] { tests.userSetValue(-1); }), kRefused);
  tests.Value(0);
  EXPECT_EQ(settings.Range("H2").Value(), Variant(0.0));
}

TEST_F(ShapesTest, DropDownOfTheTestList) {
  EXPECT_EQ(tests.DropDownLines(), 8);
  tests.DropDownLines(12);
  EXPECT_EQ(tests.DropDownLines(), 12);
  EXPECT_EQ(errorNumber([&] { tests.DropDownLines(0); }), kRefused);
  tests.ListFillRange("$B$11:$B$13");
  EXPECT_EQ(tests.ListFillRange(), "$B$11:$B$13");
  tests.ListFillRange("B11:B12");  // written back absolute
  EXPECT_EQ(tests.ListFillRange(), "$B$11:$B$12");
  tests.ListFillRange("");
  EXPECT_TRUE(tests.List().empty());
  EXPECT_EQ(tests.Value(), 0);
  EXPECT_EQ(errorNumber([&] { tests.ListFillRange("B:B"); }), kRefused);  // longer than a list can be
  EXPECT_EQ(errorNumber([&] { tests.ListFillRange("B1:B2,C1:C2"); }), kRefused);
}

TEST_F(ShapesTest, ListOfTwoColumnsShowsTheFirst) {
  raw.Range("C3").Value(91);
  list.ListFillRange("试卷分!$B$3:$C$4");
  EXPECT_EQ(list.List(), (std::vector<std::string>{"学生1", "学生2"}));
  raw.Range("B4").Value(88.5);
  raw.Range("B5").Value("=1/0");
  list.ListFillRange("试卷分!$B$4:$B$5");
  EXPECT_EQ(list.List(), (std::vector<std::string>{"88.5", "#DIV/0!"}));
}

TEST_F(ShapesTest, MultiSelectListIgnoresItsLinkedCell) {
  list.ListFillRange("试卷分!$B$3:$B$42");
  list.LinkedCell("$A$2");
  growth.Range("A2").Value(4);
  list.MultiSelect(xlSimple);
  EXPECT_EQ(list.Value(), 0);
  list.userSetValue(9);
  EXPECT_EQ(growth.Range("A2").Value(), Variant(4.0));
  list.MultiSelect(xlNone);
  EXPECT_EQ(list.Value(), 4);
}

TEST_F(ShapesTest, SelectingAShape) {
  EXPECT_EQ(errorNumber([&] { tests.Select(); }), kRefused);  // the Settings sheet is not active
  bar.Select();
  EXPECT_EQ(growth.view().selectedShape, "Scroll Bar 1");
  Selection selection = app.Selection();
  ASSERT_FALSE(selection.isRange());
  EXPECT_EQ(&selection.shape(), &bar);
  selection.shape().Min(1);  // set on the selection, as a command does
  EXPECT_EQ(bar.Min(), 1);
  EXPECT_EQ(errorNumber([&] { selection.range(); }), kNotSupported);

  growth.Range("B29").Select();
  EXPECT_TRUE(growth.view().selectedShape.empty());
  EXPECT_TRUE(app.Selection().isRange());
}

TEST_F(ShapesTest, ProtectedDrawingObjectsRefuseChanges) {
  tests.ListFillRange("$B$11:$B$13");
  tests.LinkedCell("$A$2");
  bar.LinkedCell("$A$2");
  bar.Max(40);
  settings.Protect({.Password = "pw", .DrawingObjects = true});
  growth.Protect({.Password = "pw", .DrawingObjects = true});
  const std::vector<std::function<void()>> changes{
      [&] { button.Visible(false); },
      [&] { button.Caption("新"); },
      [&] { tests.ListFillRange("$B$11:$B$14"); },
      [&] { tests.LinkedCell("$A$3"); },
      [&] { tests.Value(1); },
      [&] { tests.DropDownLines(4); },
      [&] { bar.Min(1); },
      [&] { bar.Max(2); },
      [&] { bar.SmallChange(2); },
      [&] { bar.LargeChange(2); },
      [&] { bar.Display3DShading(true); },
      [&] { list.MultiSelect(xlSimple); },
      [&] { list.PrintObject(false); },
      [&] { bar.Left(5); },
      [&] { growth.Shapes().addListBox("List Box 5", kBox); },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) EXPECT_EQ(errorNumber(changes[i]), kRefused) << "change " << i;
  EXPECT_TRUE(button.Visible());
  EXPECT_EQ(tests.ListFillRange(), "$B$11:$B$13");
  EXPECT_EQ(bar.Max(), 40);

  settings.Unprotect("pw");
  button.Visible(false);
  EXPECT_FALSE(button.Visible());
}

TEST_F(ShapesTest, ProtectedContentsAloneLeaveShapesChangeable) {
  growth.Protect({.Password = "pw", .DrawingObjects = false});
  bar.Max(40);
  bar.Visible(false);
  EXPECT_EQ(bar.Max(), 40);
  EXPECT_FALSE(bar.Visible());
}

// The user operates the controls of a protected sheet: the linked cell is
// written even though it is locked (every cell is locked by default).
TEST_F(ShapesTest, UserMovesAControlOnAProtectedSheet) {
  bar.Min(1);
  bar.Max(40);
  bar.LinkedCell("$A$2");
  growth.Protect({.Password = "pw", .DrawingObjects = true});
  EXPECT_EQ(errorNumber([&] { growth.Range("A2").Value(3); }), kRefused);
  bar.userSetValue(9);
  EXPECT_EQ(growth.Range("A2").Value(), Variant(9.0));
  EXPECT_EQ(bar.Value(), 9);
  EXPECT_EQ(events->heard, (std::vector<std::string>{"change 成长图 Scroll Bar 1"}));  // no SheetChange
}

TEST_F(ShapesTest, ClickingTheButtonRaisesTheWorkbookEvent) {
  button.userClick();
  tests.ListFillRange("$B$11:$B$13");
  tests.userSetValue(2);
  EXPECT_EQ(events->heard, (std::vector<std::string>{"click 设置 btnAddTestOK", "change 设置 Drop Down 12"}));
  EXPECT_EQ(tests.Value(), 2);

  button.Visible(false);
  EXPECT_EQ(errorNumber([&] { button.userClick(); }), kRefused);  // a hidden button is not there to click
  app.EnableEvents(false);
  button.Visible(true);
  button.userClick();
  EXPECT_EQ(events->heard.size(), 2u);
}

TEST_F(ShapesTest, ClickWithoutWorkbookEvents) {
  book.setEvents(nullptr);
  button.userClick();
  bar.userSetValue(4);
  EXPECT_EQ(bar.Value(), 4);
}

TEST_F(ShapesTest, CommandButtonCaption) {
  EXPECT_EQ(button.Caption(), "确定");
  button.Caption("确定增加");
  EXPECT_EQ(button.Caption(), "确定增加");
  book.Saved(true);
  button.Visible(false);
  EXPECT_FALSE(book.Saved());
}

TEST_F(ShapesTest, RangesMoveWithStructureEdits) {
  list.ListFillRange("试卷分!$B$3:$B$42");
  list.LinkedCell("$A$2");
  tests.ListFillRange("$B$11:$B$13");
  struct Case {
    std::function<void()> edit;
    const char* fill;    // the list box's
    const char* linked;  // the list box's
    const char* tests;   // the drop-down's
  };
  const std::vector<Case> cases{
      {[&] { raw.Rows(1).Insert(); }, "试卷分!$B$4:$B$43", "$A$2", "$B$11:$B$13"},
      {[&] { growth.Rows(1).Insert(); }, "试卷分!$B$4:$B$43", "$A$3", "$B$11:$B$13"},
      {[&] { raw.Range("B10").EntireRow().Insert(); }, "试卷分!$B$4:$B$44", "$A$3", "$B$11:$B$13"},
      {[&] { settings.Rows(12).Insert(); }, "试卷分!$B$4:$B$44", "$A$3", "$B$11:$B$14"},
      {[&] { raw.Columns("A").Insert(); }, "试卷分!$C$4:$C$44", "$A$3", "$B$11:$B$14"},
      {[&] { settings.Rows("11:12").Delete(); }, "试卷分!$C$4:$C$44", "$A$3", "$B$11:$B$12"},
      {[&] { growth.Rows(3).Delete(); }, "试卷分!$C$4:$C$44", "", "$B$11:$B$12"},
      {[&] { raw.Columns("C").Delete(); }, "", "", "$B$11:$B$12"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    cases[i].edit();
    EXPECT_EQ(list.ListFillRange(), cases[i].fill) << "edit " << i;
    EXPECT_EQ(list.LinkedCell(), cases[i].linked) << "edit " << i;
    EXPECT_EQ(tests.ListFillRange(), cases[i].tests) << "edit " << i;
  }
  EXPECT_TRUE(list.List().empty());
}

TEST_F(ShapesTest, RenamedAndDeletedSheetsOfARange) {
  list.ListFillRange("试卷分!$B$3:$B$4");
  raw.Name("My marks");
  EXPECT_EQ(list.ListFillRange(), "'My marks'!$B$3:$B$4");
  EXPECT_EQ(list.List(), (std::vector<std::string>{"学生1", "学生2"}));
  raw.Delete();
  EXPECT_EQ(list.ListFillRange(), "");
  EXPECT_TRUE(list.List().empty());
  EXPECT_EQ(list.Value(), 0);
}

// A deleted sheet takes its shapes along; later edits must not reach them.
TEST_F(ShapesTest, DeletedSheetForgetsItsShapes) {
  bar.LinkedCell("试卷分!$A$2");
  growth.Delete();
  raw.Rows(1).Insert();
  settings.Rows(1).Delete();
  EXPECT_EQ(book.Worksheets().Count(), 2);
  EXPECT_EQ(tests.Name(), "Drop Down 12");
}

}  // namespace
}  // namespace tallowin::host
