// Application, workbooks, sheets and ranges: values, formulas, selection,
// protection, editing and copying, as a command drives them.
#include <gtest/gtest.h>

#include "host/Application.h"
#include "host/Error.h"
#include "host/ScriptedPrompts.h"
#include "support/host_errors.h"

namespace tallowin::host {
namespace {

using engine::Area;

class ObjectModel : public ::testing::Test {
 protected:
  std::shared_ptr<ScriptedPrompts> prompts = std::make_shared<ScriptedPrompts>();
  Application app{Settings(), Services{.prompts = prompts}};
  RunningApplication running{app};
  Workbook& book = app.Workbooks().Add("班级.xlsx");
  Worksheet& settings = book.addSheet("设置");
  Worksheet& raw = book.addSheet("试卷分");
};

TEST(Attach, FailsWithoutARunningApplication) {
  EXPECT_EQ(errorNumber([] { attach(); }), 429);
  Application app;
  RunningApplication running(app);
  EXPECT_EQ(&attach(), &app);
}

TEST_F(ObjectModel, SheetsByNameAndNumber) {
  EXPECT_EQ(&app.ActiveWorkbook(), &book);
  EXPECT_EQ(book.Worksheets().Count(), 2);
  EXPECT_EQ(&book.Worksheets("试卷分"), &raw);
  EXPECT_EQ(&book.Sheets(1), &settings);
  EXPECT_EQ(errorNumber([&] { book.Worksheets("成长图"); }), kSubscriptOutOfRange);
  EXPECT_EQ(errorNumber([&] { book.Worksheets(3); }), kSubscriptOutOfRange);
  EXPECT_EQ(&app.ActiveSheet(), &settings);
  raw.Select();
  EXPECT_EQ(&app.ActiveSheet(), &raw);
}

TEST_F(ObjectModel, ValuesAreReadAsTypedEntries) {
  struct Case {
    const char* typed;
    Variant stored;
  };
  const std::vector<Case> cases{{"150", Variant(150.0)},  {"张三", Variant("张三")}, {"", Variant()},
                                {"TRUE", Variant(true)},  {"'150", Variant("150")},  {"#N/A", Variant(ErrorCode::NA)},
                                {" 95.5 ", Variant(95.5)}};
  for (const Case& c : cases) {
    raw.Range("C3").Value(c.typed);
    EXPECT_EQ(raw.Range("C3").Value(), c.stored) << c.typed;
    EXPECT_FALSE(raw.Range("C3").HasFormula());
  }
}

TEST_F(ObjectModel, FormulaTextIsStoredAsAFormulaAndComputedAtOnce) {
  raw.Range("C3").Value(150.0);
  raw.Range("D3").Value("=R3C3/2");  // R1C1 written through Value
  EXPECT_EQ(raw.Range("D3").Value(), Variant(75.0));
  EXPECT_EQ(raw.Range("D3").FormulaR1C1(), "=R3C3/2");
  EXPECT_EQ(raw.Range("D3").Formula(), "=$C$3/2");
  raw.Range("E3").Value("=C3+D3");  // A1 through Value
  EXPECT_EQ(raw.Range("E3").Value(), Variant(225.0));
  raw.Range("C4").Value(10.0);
  raw.Range("C5").Value(20.0);
  raw.Range("F3:F5").FormulaR1C1("=RC3*2");  // one formula over a block keeps its meaning per cell
  EXPECT_EQ(raw.Range("F5").Value(), Variant(40.0));
  EXPECT_EQ(raw.Range("F5").Formula(), "=$C5*2");
  EXPECT_EQ(raw.Range("C3").FormulaR1C1(), "150");  // a value's text
  EXPECT_EQ(errorNumber([&] { raw.Range("G3").Value("=SUM("); }), kRefused);
  EXPECT_EQ(raw.Range("G3").Value(), Variant());
}

TEST_F(ObjectModel, TextFromOutsideIsNeverAFormula) {
  raw.Range("B3").StoreValue(Variant("=1+1"));
  raw.Range("B4").StoreValue(Variant("150"));
  EXPECT_EQ(raw.Range("B3").Value(), Variant("=1+1"));
  EXPECT_FALSE(raw.Range("B3").HasFormula());
  EXPECT_EQ(raw.Range("B4").Value(), Variant("150"));
}

TEST_F(ObjectModel, Geometry) {
  const Range block = raw.Range("B11:IV999");
  EXPECT_EQ(block.Row(), 11);
  EXPECT_EQ(block.Column(), 2);
  EXPECT_EQ(block.Count(), 989 * 255);
  EXPECT_EQ(raw.Range("11:13").Count(), 3 * engine::kMaxCols);
  EXPECT_EQ(block.Cells(2, 3).Address(), "$D$12");
  EXPECT_EQ(raw.Range("C5").EntireRow().Address(), "$5:$5");
  EXPECT_EQ(raw.Range("C5").EntireColumn().Address(false, false), "C:C");
  EXPECT_EQ(raw.Range("5:5,C5").Address(false, false), "5:5,C5");
  EXPECT_EQ(raw.Range("A1").Offset(2, 1).Address(), "$B$3");
  EXPECT_EQ(raw.Range("A1").Resize(2, 3).Address(), "$A$1:$C$2");
  EXPECT_EQ(errorNumber([&] { raw.Range("A1").Offset(-1, 0); }), kRefused);
  EXPECT_EQ(errorNumber([&] { raw.Range("nonsense!"); }), kRefused);
  EXPECT_EQ(errorNumber([&] { raw.Range("设置!A1"); }), kRefused);
  EXPECT_EQ(raw.Range("试卷分!A1").Address(), "$A$1");
}

TEST_F(ObjectModel, EndAndUsedRange) {
  for (int r = 3; r <= 42; ++r) raw.Cells(r, 2).Value("学生" + std::to_string(r));
  EXPECT_EQ(raw.Range("B999").End(xlUp).Row(), 42);
  EXPECT_EQ(raw.Range("B3").End(xlDown).Row(), 42);
  EXPECT_EQ(raw.Range("B42").End(xlDown).Row(), engine::kMaxRows);
  EXPECT_EQ(raw.Range("A3").End(xlToRight).Column(), 2);
  EXPECT_EQ(raw.UsedRange().Address(), "$B$3:$B$42");
}

TEST_F(ObjectModel, SelectionRules) {
  raw.Select();
  EXPECT_EQ(errorNumber([&] { settings.Range("B5").Select(); }), kRefused);  // not the active sheet
  raw.Range("5:5,C5").Select();
  EXPECT_EQ(app.ActiveCell().Address(), "$A$5");  // the first cell of the first area
  raw.Range("C5").Activate();                     // inside the selection: it stays
  EXPECT_EQ(app.Selection().range().Address(false, false), "5:5,C5");
  EXPECT_EQ(app.ActiveCell().Address(false, false), "C5");
  raw.Range("D9").Activate();  // outside: it becomes the selection
  EXPECT_EQ(app.Selection().range().Address(false, false), "D9");
  // Each sheet keeps its own selection.
  settings.Select();
  settings.Range("B5").Select();
  raw.Select();
  EXPECT_EQ(app.ActiveCell().Address(false, false), "D9");
}

// The row-highlight hook selects "{r}:{r},{cell}" from inside the selection
// event and re-activates the cell; the nested event must not select again.
class HighlightRow : public WorkbookEvents {
 public:
  explicit HighlightRow(Application& app) : app_(app) {}
  int calls = 0;
  void SheetSelectionChange(Worksheet& sheet, const Range&) override {
    ++calls;
    const Range active = app_.ActiveCell();
    const int r = active.Row(), c = active.Column();
    if (r != 1 && c != 1)
      sheet.Range(std::to_string(r) + ":" + std::to_string(r) + "," + engine::columnName(c) + std::to_string(r))
          .Select();
    sheet.Cells(r, c).Activate();
  }

 private:
  Application& app_;
};

TEST_F(ObjectModel, SelectionEventsMayReenter) {
  auto events = std::make_shared<HighlightRow>(app);
  book.setEvents(events);
  raw.Select();
  raw.Range("C5").Select();
  EXPECT_EQ(app.Selection().range().Address(false, false), "5:5,C5");
  EXPECT_EQ(app.ActiveCell().Address(false, false), "C5");
  EXPECT_EQ(events->calls, 2);
  app.EnableEvents(false);
  raw.Range("D7").Select();
  EXPECT_EQ(events->calls, 2);
}

TEST_F(ObjectModel, ProtectionRefusesLockedCellsAndWrongPasswords) {
  settings.Range("B5").Locked(false);
  settings.Protect({.Password = "=mkpw+358", .DrawingObjects = true});
  EXPECT_TRUE(settings.ProtectContents());
  EXPECT_TRUE(settings.ProtectDrawingObjects());
  EXPECT_TRUE(settings.ProtectScenarios());  // left out: the default
  EXPECT_FALSE(settings.protection().allowFormattingCells);
  EXPECT_FALSE(settings.protection().password.empty());
  EXPECT_TRUE(settings.protection().password.matches("=mkpw+358"));

  EXPECT_EQ(errorNumber([&] { settings.Range("A1").Value("x"); }), kRefused);
  EXPECT_EQ(errorNumber([&] { settings.Range("A1:B5").ClearContents(); }), kRefused);
  EXPECT_EQ(errorNumber([&] { settings.Range("B5").Value("初一"); }), 0);  // unlocked
  EXPECT_EQ(errorNumber([&] { settings.Columns(3).Insert(); }), kRefused);
  EXPECT_EQ(errorNumber([&] { settings.Rows(12).Delete(); }), kRefused);
  EXPECT_EQ(errorNumber([&] { settings.Unprotect("wrong"); }), kRefused);
  EXPECT_TRUE(settings.ProtectContents());
  EXPECT_EQ(errorNumber([&] { settings.Protect({.Password = "other"}); }), kRefused);
  settings.Unprotect("=mkpw+358");
  EXPECT_FALSE(settings.ProtectContents());
  settings.Range("A1").Value("x");
}

TEST_F(ObjectModel, ProtectionAllowances) {
  Worksheet& stats = book.addSheet("整体统计");
  stats.Protect({.Password = "pw",
                 .DrawingObjects = true,
                 .Contents = true,
                 .Scenarios = true,
                 .AllowFormattingCells = true,
                 .AllowFormattingColumns = true,
                 .AllowFormattingRows = true,
                 .AllowInsertingColumns = true});
  EXPECT_EQ(errorNumber([&] { stats.Columns(3).Insert(xlShiftToRight); }), 0);
  EXPECT_EQ(errorNumber([&] { stats.Rows(3).Insert(); }), kRefused);
  EXPECT_EQ(errorNumber([&] { stats.Columns(3).Delete(); }), kRefused);
}

TEST(Protection2000, TakesNoAllowOptions) {
  Settings settings;
  settings.readText("HostVersion = 9.0", "test");
  Application app(settings);
  RunningApplication running(app);
  Worksheet& sheet = app.Workbooks().Add().addSheet("整体统计");
  EXPECT_EQ(app.Version(), "9.0");
  EXPECT_EQ(errorNumber([&] { sheet.Protect({.Password = "pw", .AllowFormattingColumns = true}); }), 448);
  EXPECT_FALSE(sheet.ProtectContents());
  sheet.Protect({.Password = "pw", .DrawingObjects = true});
  EXPECT_TRUE(sheet.ProtectContents());
}

TEST_F(ObjectModel, InsertDeleteAndClear) {
  settings.Range("A11").Value(1.0);
  settings.Range("A12").Value(2.0);
  settings.Range("B2").Value("=COUNTA(A11:A20)");
  settings.Rows(12).Insert(xlShiftDown);
  EXPECT_EQ(settings.Range("A13").Value(), Variant(2.0));
  EXPECT_EQ(settings.Range("B2").Formula(), "=COUNTA(A11:A21)");
  settings.Rows(11).Delete();
  EXPECT_EQ(settings.Range("A12").Value(), Variant(2.0));
  raw.Range("A3:IV999").ClearContents();
  raw.Range("C3").Value(1.0);
  raw.Cells().ClearContents();
  EXPECT_EQ(raw.UsedRange().Address(), "$A$1");
}

TEST_F(ObjectModel, CopyAndPasteValuesFreezesFormulas) {
  raw.Select();
  for (int r = 3; r <= 6; ++r) raw.Cells(r, 3).Value(r * 10.0);
  raw.Range("D3").FormulaR1C1("=RANK(RC[-1],R3C[-1]:R6C[-1])");
  raw.Range("D3:D6").FillDown();
  raw.Range("D3:D6").Select();
  EXPECT_EQ(errorNumber([&] { app.Selection().range().PasteSpecial({.Paste = xlPasteValues}); }), kRefused);
  app.Selection().range().Copy();
  EXPECT_EQ(app.CutCopyMode(), xlCopy);
  app.Selection().range().PasteSpecial(
      {.Paste = xlPasteValues, .Operation = xlPasteSpecialOperationNone, .SkipBlanks = false, .Transpose = false});
  app.CutCopyMode(false);
  EXPECT_EQ(app.CutCopyMode(), 0);
  EXPECT_FALSE(raw.Range("D3").HasFormula());
  EXPECT_EQ(raw.Range("D3").Value(), Variant(4.0));
  EXPECT_EQ(raw.Range("D6").Value(), Variant(1.0));
}

TEST_F(ObjectModel, SortKeepsRowsTogether) {
  raw.Range("A2").Value("学号");
  raw.Range("B2").Value("姓名");
  const char* names[] = {"张三", "李四", "王五", "阿明"};
  for (int i = 0; i < 4; ++i) {
    raw.Cells(3 + i, 1).Value(i + 1);
    raw.Cells(3 + i, 2).Value(names[i]);
    raw.Cells(3 + i, 3).Value(90.0 + i);
  }
  raw.Range("2:6").Sort({.Key1 = "B3",
                         .Order1 = xlAscending,
                         .Header = xlYes,
                         .OrderCustom = 1,
                         .MatchCase = false,
                         .Orientation = xlTopToBottom,
                         .SortMethod = xlPinYin});
  EXPECT_EQ(raw.Range("B2").Value(), Variant("姓名"));
  EXPECT_EQ(raw.Range("B3").Value(), Variant("阿明"));
  EXPECT_EQ(raw.Range("A3").Value(), Variant(4.0));
  EXPECT_EQ(raw.Range("C3").Value(), Variant(93.0));
  EXPECT_EQ(raw.Range("B6").Value(), Variant("张三"));
}

TEST_F(ObjectModel, NamesAdd) {
  Worksheet& chart = book.addSheet("成长图");
  for (int r = 3; r <= 5; ++r)
    for (int c = 1; c <= 5; ++c) raw.Cells(r, c).Value(r * 10.0 + c);
  chart.Range("A2").Value(2.0);
  book.Names().Add({.Name = "学生", .RefersToR1C1 = "=OFFSET(试卷分!R2C1,成长图!R2C1,0,1,2)"});
  book.Names().Add({.Name = "成绩", .RefersToR1C1 = "=OFFSET(学生,,2,,3)"});
  chart.Range("B1").Value("=SUM(成绩)");
  EXPECT_EQ(chart.Range("B1").Value(), Variant(43.0 + 44 + 45));
  EXPECT_EQ(book.Names().RefersToR1C1("成绩"), "=OFFSET(学生,,2,,3)");
  EXPECT_EQ(errorNumber([&] { book.Names().Add({.Name = "A1", .RefersToR1C1 = "=1"}); }), kRefused);
}

TEST_F(ObjectModel, SavedFollowsChangesAndCloseAsks) {
  book.Saved(true);
  raw.Range("A1").Value(1.0);
  EXPECT_FALSE(book.Saved());
  prompts->add(ScriptedAnswer::pressing(vbCancel));
  book.Close();
  EXPECT_EQ(app.Workbooks().Count(), 1);  // cancelled
  book.Close(false);
  EXPECT_EQ(app.Workbooks().Count(), 0);
  EXPECT_EQ(errorNumber([&] { app.ActiveWorkbook(); }), kObjectNotSet);
}

TEST_F(ObjectModel, MessageBoxesGoToThePromptService) {
  prompts->add(ScriptedAnswer::pressing(vbYes));
  EXPECT_EQ(MsgBox("确定吗？", vbYesNo), vbYes);
  EXPECT_EQ(InputBox("要删除哪次考试：", "输入考试次数"), "");  // no answer left: Cancel
  ASSERT_EQ(prompts->transcript().size(), 2u);
  EXPECT_EQ(prompts->transcript()[0].title, "Tallowin");
}

TEST_F(ObjectModel, IsNumberAndInches) {
  EXPECT_TRUE(app.IsNumber(Variant(1.5)));
  EXPECT_FALSE(app.IsNumber(Variant("150")));
  EXPECT_FALSE(app.IsNumber(Variant()));
  raw.Range("C3").Value("abc");
  EXPECT_FALSE(app.IsNumber(raw.Range("C3")));
  EXPECT_DOUBLE_EQ(app.InchesToPoints(0.5), 36.0);
}

}  // namespace
}  // namespace tallowin::host

namespace tallowin::host {
namespace {

// The file format's iterated SHA-512, worked out independently (Python's
// hashlib) for this salt and password.
TEST(PasswordHash, MatchesTheFileFormatsIteratedSha512) {
  PasswordHash known;
  for (std::uint8_t i = 0; i < 16; ++i) known.salt.push_back(i);
  known.spinCount = 1000;
  known.hash = fromBase64("6WXE2FxZ+zU4OHkbYEN53XgS5XQnPTKOD0gNBh/JsKD6iOkE8UnbO9gS3z1JO3BEDx7mGwglsNH2YtiuyHdbgw==");
  EXPECT_TRUE(known.matches("=mkpw+358"));
  EXPECT_FALSE(known.matches("=mkpw+359"));
  EXPECT_EQ(toBase64(known.hash),
            "6WXE2FxZ+zU4OHkbYEN53XgS5XQnPTKOD0gNBh/JsKD6iOkE8UnbO9gS3z1JO3BEDx7mGwglsNH2YtiuyHdbgw==");
}

}  // namespace
}  // namespace tallowin::host
