// The start of a term on the prepared workbook with the add-in's own
// commands, driven as the teacher drives it: the workbook opens, the teacher
// fills in the Settings sheet and the class list, clicks the menu entries,
// confirms a new test with the button and picks a test in the drop-down.
// The commands rely on the workbook's unlocked cells and controls.
#include <gtest/gtest.h>

#include <string>

#include "support/class_workbook.h"
#include "support/host_settings.h"
#include "workbook/AddIn.h"
#include "workbook/Macros.h"

namespace tallowin::workbooktest {
namespace {

using testing::ClassWorkbook;

using host::Variant;

class TermStart : public ::testing::Test {
 protected:
  void SetUp() override {
    workbook::installMacros(w.book);
    workbook::runOpeningMacro(w.book);
  }

  void click(std::string_view caption) {
    host::CommandBarControls menu = w.app.CommandBars().ActiveMenuBar().Controls()("Tallowin(&B)").Controls();
    menu(caption).Execute();
  }

  bool anyRuntimeError() const {
    for (const host::PromptRecord& box : w.prompts->transcript())
      if (box.flags == host::vbCritical) return true;
    return false;
  }

  ClassWorkbook w;
};

TEST_F(TermStart, OpeningBuildsTheMenuAndStampsTheMarker) {
  EXPECT_EQ(w.app.Caption(), "Corvane - 专为一线教师量身打造的一款精品软件！");
  EXPECT_EQ(w.settings().Range("G2").Value(), Variant("2k3"));
  EXPECT_TRUE(w.book.Saved());
  EXPECT_TRUE(w.app.CommandBars().ActiveMenuBar().Controls().find("Tallowin(&B)").has_value());
  EXPECT_FALSE(anyRuntimeError());
}

TEST_F(TermStart, CompletingTheTablesAndAddingATestWorkOnTheProtectedSheets) {
  host::Worksheet& settings = w.settings();
  for (auto [cell, text] : {std::pair{engine::CellPos{5, 4}, "初二(3)班"},
                            {{5, 6}, "语文"},
                            {{11, 2}, "期中"},
                            {{11, 3}, "150"},
                            {{11, 4}, "100"}})
    w.user.typeIn(settings, cell, text);
  w.typeClassList({"张三", "李四", "王五"});

  w.prompts->add(host::ScriptedAnswer::pressing(host::vbNo));  // no sorting by name
  click("自动完成表格");
  EXPECT_EQ(w.prompts->transcript().back().prompt, "OK！所有表中的基础数据都已填写好。");
  EXPECT_EQ(settings.Range("E11").Value(), Variant(0.6667));
  EXPECT_EQ(w.raw().Range("A1").Value(), Variant("初二(3)班语文科成绩登记表"));
  EXPECT_EQ(w.sheet("整体统计").Range("A1").Value(), Variant("初二(3)班语文科成绩统计分析"));
  EXPECT_EQ(w.sheet("整体统计").Range("C2").Value(), Variant("期中"));
  EXPECT_EQ(w.sheet("成长图").Range("F1").Value(), Variant("初二(3)班语文科学生成长图"));
  EXPECT_EQ(w.sheet("折算分").Range("B5").Value(), Variant("王五"));

  click("增加考试");
  EXPECT_TRUE(settings.Control("btnAddTestOK").Visible());
  for (auto [col, text] : {std::pair{2, "期末"}, {3, "120"}, {4, "100"}}) w.user.typeIn(settings, {12, col}, text);
  settings.Control("btnAddTestOK").userClick();
  EXPECT_EQ(settings.Range("D2").Value(), Variant(2.0));
  EXPECT_FALSE(settings.Control("btnAddTestOK").Visible());
  EXPECT_EQ(w.sheet("整体统计").Range("D2").Value(), Variant("期末"));
  EXPECT_EQ(settings.Shapes()("Drop Down 12").ListFillRange(), "$B$11:$B$12");

  settings.Shapes()("Drop Down 12").userSetValue(1);
  EXPECT_EQ(settings.Range("D2").Value(), Variant(1.0));
  EXPECT_FALSE(anyRuntimeError());
}

// The teacher reaches one-key analysis through its button on the Settings
// sheet: it asks once and processes the current test's marks.
TEST_F(TermStart, TheOneKeyButtonAnalysesTheCurrentTest) {
  host::Worksheet& settings = w.settings();
  for (auto [cell, text] : {std::pair{engine::CellPos{5, 4}, "初二(3)班"},
                            {{5, 6}, "语文"},
                            {{11, 2}, "期中"},
                            {{11, 3}, "100"},
                            {{11, 4}, "100"}})
    w.user.typeIn(settings, cell, text);
  w.typeClassList({"张三", "李四", "王五"});
  w.prompts->add(host::ScriptedAnswer::pressing(host::vbNo));  // no sorting by name
  click("自动完成表格");
  for (auto [row, mark] : {std::pair{3, "80"}, {4, "90"}, {5, "70"}}) w.user.typeIn(w.raw(), {row, 3}, mark);

  w.prompts->add(host::ScriptedAnswer::pressing(host::vbYes));
  settings.Control("btnOneKey").userClick();

  EXPECT_EQ(w.prompts->transcript().back().prompt.rfind("一键分析的功能 = ", 0), 0u);
  EXPECT_EQ(w.sheet("折算分").Range("C4").Value(), Variant(90.0));
  EXPECT_EQ(w.sheet("标准分").Range("C4").Value(), Variant(1.2));  // m = 80, s = 8.165
  EXPECT_EQ(w.sheet("学科名次").Range("D5").Value(), Variant(3.0));
  EXPECT_EQ(w.sheet("整体统计").Range("C3").Value(), Variant(3.0));
  EXPECT_FALSE(anyRuntimeError());
}

TEST_F(TermStart, ClosingRemovesTheMenu) {
  w.book.Close(false);
  EXPECT_FALSE(w.app.CommandBars().ActiveMenuBar().Controls().find("Tallowin(&B)").has_value());
}

}  // namespace
}  // namespace tallowin::workbooktest
