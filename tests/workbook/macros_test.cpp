// The class workbook's macros: which event and which menu entry runs which
// command. Commands are fakes in a registry of the test's own, which log
// their calls, unless a test checks a real one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/GrowthChartNames.h"
#include "frame/Registry.h"
#include "frame/SheetProtection.h"
#include "support/class_workbook.h"
#include "support/host_errors.h"
#include "support/host_settings.h"
#include "workbook/Macros.h"
#include "workbook/SheetBuilders.h"

namespace tallowin::workbooktest {
namespace {

using testing::ClassWorkbook;

using host::Variant;

class ClassWorkbookMacros : public ::testing::Test {
 protected:
  void SetUp() override {
    for (std::string_view command :
         {"clsTallowin.Begin", "clsAddMenuBar.DeleteMenuBar", "clsAddTest.AddTestOK", "clsClearData.ClearData",
          "clsAddTest.AddTest", "clsAddTest.DelTest", "clsZXAnalyse.ZXAnalyse", "clsQuickInput.SpeakNum",
          "clsPrintReport.PrintChart", "clsChartK.ChartK", "clsOneKey.OneKey"})
      logging(command);
    hooks.banReName = [this](const frame::SheetRef& cc, const std::string& aa) {
      guarded.push_back(aa + (cc.exists() ? " (present)" : " (gone)"));
    };
    hooks.lightDispRow = [this](const host::Range& target) { selections.push_back(target.Address(false, false)); };
  }

  // Registers a fake command that logs "class.method".
  void logging(std::string_view command) {
    const std::string name(command);
    const auto dot = name.find('.');
    registry.add(name.substr(0, dot), name.substr(dot + 1), [this, name] { log.push_back(name); });
  }

  void install() { workbook::installMacros(w.book, registry, hooks); }

  const host::PromptRecord& lastBox() const { return w.prompts->transcript().back(); }

  ClassWorkbook w;
  frame::Registry registry;
  workbook::CommandHooks hooks;
  std::vector<std::string> log;
  std::vector<std::string> guarded;
  std::vector<std::string> selections;
};

TEST_F(ClassWorkbookMacros, RecognisesAClassWorkbookByItsEightSheets) {
  EXPECT_TRUE(workbook::isClassWorkbook(w.book));
  host::Workbook& other = w.app.Workbooks().Add("名单.xlsx");
  other.addSheet("设置");
  other.addSheet("试卷分");
  EXPECT_FALSE(workbook::isClassWorkbook(other));
  EXPECT_EQ(workbook::missingSheets(other).front(), "折算分");
  EXPECT_EQ(workbook::missingSheets(other).size(), 6u);
}

TEST_F(ClassWorkbookMacros, EachMenuMacroRunsItsCommand) {
  install();
  const std::vector<std::pair<std::string_view, std::string_view>> cases{
      {"btnClearData_Click", "clsClearData.ClearData"},  {"xlshtset.btnAddTest_Click", "clsAddTest.AddTest"},
      {"DelTest_Click", "clsAddTest.DelTest"},           {"SpeakNum_Click", "clsQuickInput.SpeakNum"},
      {"btnChartK_Click", "clsChartK.ChartK"},           {"xlshtset.cmdAnalyseZX_Click", "clsZXAnalyse.ZXAnalyse"},
      {"PrintChart_Click", "clsPrintReport.PrintChart"},
  };
  for (const auto& [macro, command] : cases) {
    workbook::runMacro(w.book, macro, registry);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), command) << macro;
  }
  EXPECT_EQ(log.size(), cases.size());
}

// The screen is drawn again when the outermost macro ends, however it
// ends; one run inside another leaves it off.
TEST_F(ClassWorkbookMacros, TheScreenIsDrawnAgainWhenTheOutermostMacroEnds) {
  host::Application& app = w.app;
  std::vector<bool> seen;
  registry.add("clsChartK", "ChartK", [&] { app.ScreenUpdating(false); });
  registry.add("clsClearData", "ClearData", [&] {
    app.ScreenUpdating(false);
    workbook::runMacro(w.book, "btnChartK_Click", registry);
    seen.push_back(app.ScreenUpdating());  // still off: the outer macro runs on
  });
  registry.add("clsZXAnalyse", "ZXAnalyse", [&] {
    app.ScreenUpdating(false);
    throw host::Error(1004, "失败");
  });
  install();
  workbook::runMacro(w.book, "btnChartK_Click", registry);
  EXPECT_TRUE(app.ScreenUpdating());
  workbook::runMacro(w.book, "btnClearData_Click", registry);
  EXPECT_EQ(seen, std::vector<bool>{false});
  EXPECT_TRUE(app.ScreenUpdating());
  EXPECT_THROW(workbook::runMacro(w.book, "xlshtset.cmdAnalyseZX_Click", registry), host::Error);
  EXPECT_TRUE(app.ScreenUpdating());
  app.CommandBars().runMacro("xlshtset.cmdAnalyseZX_Click");  // from the menu: the error shown
  EXPECT_TRUE(app.ScreenUpdating());
}

TEST_F(ClassWorkbookMacros, AMacroNotInTheWorkbookIsAClearError) {
  install();
  try {
    workbook::runMacro(w.book, "btnNoSuch_Click", registry);
    FAIL() << "no error";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.number(), host::kRefused);
    EXPECT_NE(std::string(e.what()).find("btnNoSuch_Click"), std::string::npos);
  }
  EXPECT_TRUE(log.empty());
}

TEST_F(ClassWorkbookMacros, ACommandTheAddInLacksIsAClearError) {
  install();
  try {
    workbook::runMacro(w.book, "btnChkScore_Click", registry);
    FAIL() << "no error";
  } catch (const host::Error& e) {
    EXPECT_EQ(e.number(), 429);
    EXPECT_NE(std::string(e.what()).find("clsChkScore.ChkScore"), std::string::npos);
  }
}

TEST_F(ClassWorkbookMacros, ClickingAMenuEntryRunsItsMacro) {
  install();
  host::CommandBarControls menu = w.app.CommandBars().ActiveMenuBar().Controls();
  host::CommandBarControl entry = menu.Add({.Type = host::msoControlButton});
  entry.Caption("软件初始化");
  entry.OnAction("btnClearData_Click");
  entry.Execute();
  EXPECT_EQ(log, std::vector<std::string>{"clsClearData.ClearData"});

  // A click whose macro fails shows the host's run-time error box.
  entry.OnAction("btnChkScore_Click");
  entry.Execute();
  EXPECT_EQ(lastBox().flags, host::vbCritical);
  EXPECT_NE(lastBox().prompt.find("运行时错误 429"), std::string::npos);
  EXPECT_NE(lastBox().prompt.find("clsChkScore.ChkScore"), std::string::npos);
}

TEST_F(ClassWorkbookMacros, HelpTellsWhereTheManualIs) {
  install();
  workbook::runMacro(w.book, "help", registry);
  EXPECT_EQ(lastBox().title, "使用手册");
  EXPECT_EQ(lastBox().flags, host::vbInformation);
  EXPECT_NE(lastBox().prompt.find("docs/manual/README.md"), std::string::npos);
  EXPECT_NE(lastBox().prompt.find("自动完成表格"), std::string::npos);
  EXPECT_TRUE(log.empty());
}

TEST_F(ClassWorkbookMacros, OpeningStartsTheAddInAndClosingRemovesTheMenu) {
  install();
  workbook::runOpeningMacro(w.book);
  EXPECT_EQ(log, std::vector<std::string>{"clsTallowin.Begin"});
  EXPECT_EQ(&w.app.ThisWorkbook(), &w.book);
  w.book.Close(false);  // the workbook is gone from here on
  EXPECT_EQ(log.back(), "clsAddMenuBar.DeleteMenuBar");
  EXPECT_EQ(w.app.Workbooks().Count(), 0);
}

TEST_F(ClassWorkbookMacros, AStartUpTheAddInLacksShowsTheErrorAndTheWorkbookStaysOpen) {
  frame::Registry empty;
  workbook::installMacros(w.book, empty, hooks);
  workbook::runOpeningMacro(w.book);
  EXPECT_NE(lastBox().prompt.find("clsTallowin.Begin"), std::string::npos);
  EXPECT_EQ(w.app.Workbooks().Count(), 1);
}

struct TypedMark {
  const char* what;
  std::string hideFlag;  // typed into Settings H2; "" leaves it empty
  engine::CellPos cell;
  std::string text;
  bool hidden;
};

TEST_F(ClassWorkbookMacros, AMarkTypedWhileTheHideFlagIsOnHidesTheStudentsRow) {
  const std::vector<TypedMark> cases{
      {"a mark of test 1", "1", {4, 3}, "88", true}, {"a mark of test 3", "1", {5, 5}, "缺考", true},
      {"the flag off", "", {4, 3}, "88", false},     {"the flag as a text", "'1", {4, 3}, "88", false},
      {"a name", "1", {4, 2}, "赵六", false},        {"a test name", "1", {2, 3}, "期中", false},
      {"a mark deleted", "1", {4, 3}, "", false},
  };
  install();
  w.typeClassList({"张三", "李四", "王五"});
  for (const TypedMark& c : cases) {
    w.user.typeIn(w.settings(), {2, 8}, c.hideFlag);
    w.raw().Rows().Hidden(false);
    w.user.typeIn(w.raw(), c.cell, c.text);
    EXPECT_EQ(w.raw().Rows(c.cell.row).Hidden(), c.hidden) << c.what;
    EXPECT_FALSE(w.raw().Rows(c.cell.row + 1).Hidden()) << c.what;
  }
}

// The hidden rows among the first ten of the Raw Score sheet, "3 5".
std::string hiddenRows(host::Worksheet& raw) {
  std::string rows;
  for (int row = 1; row <= 10; ++row)
    if (raw.Rows(row).Hidden()) rows += (rows.empty() ? "" : " ") + std::to_string(row);
  return rows;
}

// Marks written by code (the voice keyboard, the import, any command) raise
// the change as typed ones do: one event for the range written, whose rows
// with a mark in a test column are hidden.
TEST_F(ClassWorkbookMacros, AMarkWrittenByCodeWhileTheHideFlagIsOnHidesTheStudentsRow) {
  struct CodeWrite {
    const char* what;
    std::function<void(host::Worksheet& raw)> write;
    const char* hidden;
  };
  const std::vector<CodeWrite> cases{
      {"a mark", [](host::Worksheet& raw) { raw.Range("C4").Value(88); }, "4"},
      {"a note of test 3", [](host::Worksheet& raw) { raw.Range("E5").StoreValue(Variant("缺考")); }, "5"},
      {"a formula", [](host::Worksheet& raw) { raw.Range("D3").FormulaR1C1("=40+50"); }, "3"},
      {"a block of marks", [](host::Worksheet& raw) { raw.Range("C3:C5").Value(60); }, "3 4 5"},
      {"marks copied in", [](host::Worksheet& raw) { raw.Range("C3:C4").Copy(raw.Range("D4")); }, "4 5"},
      {"marks pasted as values",
       [](host::Worksheet& raw) {
         raw.Range("C3").Copy();
         raw.Range("D5").PasteSpecial({.Paste = host::xlPasteValues});
       },
       "5"},
      {"a name", [](host::Worksheet& raw) { raw.Range("B4").Value("赵六"); }, ""},
      {"a mark cleared", [](host::Worksheet& raw) { raw.Range("C4").ClearContents(); }, ""},
  };
  install();
  w.typeClassList({"张三", "李四", "王五"});
  w.raw().Range("C3").Value(70);
  for (const CodeWrite& c : cases) {
    w.settings().Range("H2").Value(1);
    w.raw().Rows().Hidden(false);
    c.write(w.raw());
    EXPECT_EQ(hiddenRows(w.raw()), c.hidden) << c.what;
  }
  w.settings().Range("H2").Value("");
  w.raw().Rows().Hidden(false);
  w.raw().Range("C4").Value(90);
  EXPECT_EQ(hiddenRows(w.raw()), "");  // the flag off
}

// Deleting, inserting or sorting whole rows and columns moves marks but
// enters none: no row is hidden, even where marks arrive.
TEST_F(ClassWorkbookMacros, MovingMarksByRowsAndColumnsHidesNoRow) {
  const std::vector<std::pair<const char*, std::function<void(host::Worksheet&)>>> cases{
      {"a student deleted", [](host::Worksheet& raw) { raw.Rows(3).Delete(); }},
      {"a test deleted", [](host::Worksheet& raw) { raw.Columns(3).Delete(); }},
      {"a row put in", [](host::Worksheet& raw) { raw.Rows(4).Insert(); }},
      {"the class sorted by name",
       [](host::Worksheet& raw) {
         raw.Range(raw.Rows(2), raw.Rows(6)).Sort({.Key1 = "B3", .Order1 = host::xlDescending, .Header = host::xlYes});
       }},
  };
  install();
  w.typeClassList({"张三", "李四", "王五", "赵六"});
  w.raw().Range("C3:D6").Value(75);
  w.settings().Range("H2").Value(1);
  for (const auto& [what, edit] : cases) {
    w.raw().Rows().Hidden(false);
    edit(w.raw());
    EXPECT_EQ(hiddenRows(w.raw()), "") << what;
  }
  EXPECT_TRUE(w.prompts->transcript().empty());
}

TEST_F(ClassWorkbookMacros, ChoosingATestInTheDropDownMakesItTheCurrentTest) {
  host::Worksheet& settings = w.settings();
  w.user.typeIn(settings, {11, 2}, "期中");
  layout::unprotectSettings(w.book);
  settings.Range("A12").Value(2);
  settings.Range("B12").Value("期末");
  settings.Shapes()("Drop Down 12").ListFillRange("$B$11:$B$12");
  layout::protectSettings(w.book);
  install();

  settings.Shapes()("Drop Down 12").userSetValue(2);
  EXPECT_EQ(settings.Range("D2").Value(), Variant(2.0));
  EXPECT_TRUE(settings.ProtectContents());
  EXPECT_TRUE(settings.ProtectDrawingObjects());
  EXPECT_TRUE(settings.protection().password.matches(w.sheetPassword()));
  EXPECT_TRUE(settings.Range("D2").Locked());

  settings.Shapes()("Drop Down 12").userSetValue(1);
  EXPECT_EQ(settings.Range("D2").Value(), Variant(1.0));
}

TEST_F(ClassWorkbookMacros, TheConfirmButtonConfirmsTheNewTest) {
  host::Shape& confirm = w.settings().Control("btnAddTestOK");
  layout::unprotectSettings(w.book);
  confirm.Visible(true);
  layout::protectSettings(w.book);
  install();
  confirm.userClick();
  EXPECT_EQ(log, std::vector<std::string>{"clsAddTest.AddTestOK"});
}

TEST_F(ClassWorkbookMacros, TheOneKeyButtonRunsOneKeyAnalysis) {
  install();
  w.settings().Control("btnOneKey").userClick();
  EXPECT_EQ(log, std::vector<std::string>{"clsOneKey.OneKey"});
}

// A workbook made before the button was: the eight sheets with the objects
// of that time, the Settings sheet protected, no button. Its opening adds
// the button and leaves the workbook as saved as it was; a second opening
// adds none.
TEST_F(ClassWorkbookMacros, AWorkbookMadeBeforeTheButtonGetsItWhenItOpens) {
  host::Workbook& older = w.app.Workbooks().Add("旧班级.xlsx");
  for (std::string_view name : layout::kSheets) older.addSheet(name);
  host::Worksheet& settings = older.Worksheets("设置");
  workbook::placeTestDropDown(settings);
  workbook::placeConfirmButton(settings);
  host::Worksheet& growth = older.Worksheets("成长图");
  growth.Range("B29").Value("试卷分");
  analysis::defineStudentName(older);
  analysis::defineMarksName(older, 1);
  workbook::placeStudentListBox(older, growth);
  workbook::placeStudentScrollBar(older, growth);
  workbook::placeGrowthChart(growth);
  settings.Protect({.Password = w.sheetPassword(), .DrawingObjects = true});
  older.Saved(true);
  workbook::installMacros(older, registry, hooks);

  workbook::runOpeningMacro(older);

  EXPECT_EQ(log, std::vector<std::string>{"clsTallowin.Begin"});
  EXPECT_TRUE(w.prompts->transcript().empty());  // no run-time error
  ASSERT_NE(settings.Shapes().find("btnOneKey"), nullptr);
  EXPECT_EQ(settings.Control("btnOneKey").Caption(), "一键分析");
  EXPECT_TRUE(settings.ProtectContents());
  EXPECT_TRUE(settings.ProtectDrawingObjects());
  EXPECT_TRUE(settings.protection().password.matches(w.sheetPassword()));
  EXPECT_TRUE(older.Saved());

  workbook::runOpeningMacro(older);
  EXPECT_EQ(settings.Shapes().Count(), 3);
  EXPECT_TRUE(w.prompts->transcript().empty());
  settings.Control("btnOneKey").userClick();
  EXPECT_EQ(log.back(), "clsOneKey.OneKey");
}

TEST_F(ClassWorkbookMacros, RenamingOrDeletingASheetRunsTheSheetGuard) {
  install();
  w.user.renameSheet(w.sheet("折算分"), "分数");
  w.user.deleteSheet(w.sheet("报表"));
  EXPECT_EQ(guarded, (std::vector<std::string>{"折算分 (present)", "报表 (gone)"}));
}

TEST_F(ClassWorkbookMacros, TheSheetGuardGivesARenamedSheetItsNameBack) {
  workbook::installMacros(w.book, registry);  // the frame's guard
  host::Worksheet& converted = w.sheet("折算分");
  w.user.renameSheet(converted, "我的折算分");
  EXPECT_EQ(converted.Name(), "折算分");
  w.user.renameSheet(converted, "分数");
  EXPECT_EQ(converted.Name(), "折算分");  // the guard saw the name it had before, not the first one
  w.book.Worksheets().Add(std::string("草稿"));
  w.user.renameSheet(w.sheet("草稿"), "草稿二");
  EXPECT_EQ(w.book.Worksheets().find("草稿二") != nullptr, true);
  EXPECT_TRUE(w.prompts->transcript().empty());
}

TEST_F(ClassWorkbookMacros, DeletingARequiredSheetClosesTheWorkbookWithoutSaving) {
  workbook::installMacros(w.book, registry);  // the frame's guard
  w.user.deleteSheet(w.sheet("标准分"));
  ASSERT_EQ(w.prompts->transcript().size(), 1u);
  EXPECT_EQ(lastBox().prompt, "你删除了程序运行所必需的工作表，程序将立即退出。");
  EXPECT_EQ(lastBox().title, "严重错误");
  EXPECT_EQ(w.app.Workbooks().Count(), 0);
  EXPECT_EQ(log, std::vector<std::string>{"clsAddMenuBar.DeleteMenuBar"});
}

TEST_F(ClassWorkbookMacros, ASelectionOnTheRawScoreSheetRunsTheRowHighlight) {
  install();
  w.user.select(w.raw(), w.raw().Range("C5"));
  w.user.select(w.settings(), w.settings().Range("B5"));
  EXPECT_EQ(selections, std::vector<std::string>{"C5"});
}

TEST_F(ClassWorkbookMacros, ChoosingAScoreSheetInB29RefreshesTheChartOnceTheAddInHasTheRefresh) {
  install();
  host::Worksheet& chart = w.sheet("成长图");
  w.user.typeIn(chart, {29, 2}, "标准分");
  EXPECT_TRUE(log.empty());  // no refresh in the add-in: nothing runs, nothing is shown
  EXPECT_TRUE(w.prompts->transcript().empty());

  logging("clsChangeData.ChangeData");
  w.user.typeIn(chart, {29, 2}, "折算分");
  w.user.typeIn(chart, {2, 1}, "3");
  EXPECT_EQ(log, std::vector<std::string>{"clsChangeData.ChangeData"});
}

TEST_F(ClassWorkbookMacros, B29WrittenByCodeRefreshesTheChartOncePerWrite) {
  logging("clsChangeData.ChangeData");
  install();
  host::Worksheet& chart = w.sheet("成长图");
  chart.Unprotect(w.chartPassword());
  chart.Range("B29").Value("标准分");
  chart.Range("A29:B30").Value("折算分");  // one range, one refresh
  chart.Range("B28").Value("试卷分");
  chart.Range("A2").Value(2);
  EXPECT_EQ(log, (std::vector<std::string>{"clsChangeData.ChangeData", "clsChangeData.ChangeData"}));
}

// The add-in's refresh writes no cell, so it is not raised again by its own
// work: the scale switches once and no box shows.
TEST_F(ClassWorkbookMacros, TheRealRefreshRunsOnceForB29WrittenByCode) {
  workbook::installMacros(w.book);
  host::Worksheet& chart = w.sheet("成长图");
  chart.Select();
  chart.Range("B29").Value("标准分");
  host::Axis& axis = chart.ChartObjects(layout::kGrowthChartObject).Chart().Axes(host::xlValue);
  EXPECT_EQ(axis.MinimumScale(), -5);
  EXPECT_EQ(axis.MaximumScale(), 5);
  EXPECT_TRUE(chart.ProtectContents());
  EXPECT_EQ(w.app.ActiveCell().Address(false, false), "B29");
  EXPECT_TRUE(w.prompts->transcript().empty());
}

}  // namespace
}  // namespace tallowin::workbooktest
