// The menu "Tallowin(&B)": built from the menu table on the active menu bar,
// removed by its caption, never more than one.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "class_book.h"
#include "frame/MacroTable.h"
#include "frame/clsAddMenuBar.h"
#include "host/Host.h"
#include "support/host_errors.h"

namespace tallowin::frame {
namespace {

// The host's own menus, which the add-in must leave as they are.
const std::vector<std::string> kHostMenus = {"文件(&F)", "编辑(&E)", "视图(&V)", "插入(&I)", "格式(&O)",
                                             "工具(&T)", "数据(&D)", "窗口(&W)", "帮助(&H)"};

struct ExpectedEntry {
  int depth;  // 0 under the menu, 1 under a pop-up
  host::MsoControlType type;
  std::string caption;
  std::string onAction;
  int faceId;
  bool beginGroup;
};

// The menu as the teacher sees it, written out here entry by entry.
const std::vector<ExpectedEntry> kExpectedMenu = {
    {0, host::msoControlButton, "软件初始化", "btnClearData_Click", 2901, false},
    {0, host::msoControlButton, "自动完成表格", "btnInitialize_Click", 0, false},
    {0, host::msoControlButton, "删除个别学生", "btnDelStu_Click", 1088, true},
    {0, host::msoControlButton, "增加考试", "xlshtset.btnAddTest_Click", 0, true},
    {0, host::msoControlButton, "删除某次考试", "DelTest_Click", 0, false},
    {0, host::msoControlButton, "导入成绩...", "btnImportData_Click", 585, true},
    {0, host::msoControlPopup, "快速录入成绩", "", 0, false},
    {1, host::msoControlButton, "输入一个隐藏一个", "HideStu_Click", 293, false},
    {1, host::msoControlButton, "取消隐藏", "unHideStu_Click", 0, false},
    {1, host::msoControlButton, "锁定姓名列", "LockNameCol_Click", 893, true},
    {1, host::msoControlButton, "解锁姓名列", "unLockNameCol_Click", 0, false},
    {1, host::msoControlButton, "高亮显示行", "LightRow_Click", 343, true},
    {1, host::msoControlButton, "取消高亮显示行", "unLightRow_Click", 0, false},
    {1, host::msoControlButton, "语音键盘输入...", "SpeakNum_Click", 68, true},
    {0, host::msoControlButton, "分数校验", "btnChkScore_Click", 0, true},
    {0, host::msoControlButton, "计算折算分", "btnZSF_Click", 0, false},
    {0, host::msoControlButton, "计算标准分", "btnBZF_Click", 0, false},
    {0, host::msoControlButton, "学科名次", "cmdSort_Click", 0, false},
    {0, host::msoControlButton, "整体统计分析", "btnWholeAnalyse_Click", 0, false},
    {0, host::msoControlButton, "学生成长图", "btnChartK_Click", 422, false},
    {0, host::msoControlButton, "跟踪对比分析", "xlshtset.cmdAnalyseZX_Click", 0, true},
    {0, host::msoControlPopup, "报表打印", "", 0, true},
    {1, host::msoControlButton, "试卷分报表", "PrintSJF_Click", 0, false},
    {1, host::msoControlButton, "折算分报表", "PrintZSF_Click", 0, false},
    {1, host::msoControlButton, "标准分报表", "PrintBZF_Click", 0, false},
    {1, host::msoControlButton, "学科名次报表", "PrintXkmc_Click", 0, false},
    {1, host::msoControlButton, "整体统计报表", "PrintZttj_Click", 0, false},
    {1, host::msoControlButton, "学生成长图", "PrintChart_Click", 0, false},
    {0, host::msoControlButton, "使用手册", "help", 983, false},
};

class Menu : public ::testing::Test {
 protected:
  frametest::ClassBook fixture;
  host::Application& app = fixture.app;

  host::CommandBarControls menuBar() { return app.CommandBars().ActiveMenuBar().Controls(); }
  std::vector<std::string> topCaptions() {
    std::vector<std::string> captions;
    for (host::CommandBarControl control : menuBar()) captions.push_back(control.Caption());
    return captions;
  }
  host::CommandBarControl root() { return menuBar()("Tallowin(&B)"); }
  // Clicks a control and returns the macros it ran.
  std::vector<std::string> click(const host::CommandBarControl& control) {
    std::vector<std::string> ran;
    app.CommandBars().runMacro = [&](const std::string& macro) { ran.push_back(macro); };
    control.Execute();
    app.CommandBars().runMacro = nullptr;
    return ran;
  }
};

TEST_F(Menu, AddsOneTemporaryPopupAfterTheHostsMenus) {
  clsAddMenuBar().myMenuBar();
  std::vector<std::string> expected = kHostMenus;
  expected.push_back("Tallowin(&B)");
  EXPECT_EQ(topCaptions(), expected);
  EXPECT_EQ(root().Type(), host::msoControlPopup);
  EXPECT_TRUE(root().Temporary());
  EXPECT_TRUE(root().BeginGroup());
  EXPECT_EQ(root().OnAction(), "");
}

TEST_F(Menu, HoldsEveryEntryOfTheTableInOrder) {
  clsAddMenuBar().myMenuBar();
  const std::vector<host::MenuEntry> tree = root().Controls().tree();
  ASSERT_EQ(tree.size(), kExpectedMenu.size());
  for (std::size_t i = 0; i < tree.size(); ++i) {
    const ExpectedEntry& want = kExpectedMenu[i];
    const host::MenuEntry& got = tree[i];
    SCOPED_TRACE(want.caption);
    EXPECT_EQ(got.depth, want.depth);
    EXPECT_EQ(got.type, want.type);
    EXPECT_EQ(got.caption, want.caption);
    EXPECT_EQ(got.onAction, want.onAction);
    EXPECT_EQ(got.faceId, want.faceId);
    EXPECT_EQ(got.beginGroup, want.beginGroup);
    EXPECT_FALSE(got.control.Temporary());  // only the menu itself is added as temporary
    EXPECT_TRUE(got.visible);
    EXPECT_TRUE(got.enabled);
  }
  EXPECT_EQ(root().Controls().Count(), 16);
  EXPECT_EQ(root().Controls()("快速录入成绩").Controls().Count(), 7);
  EXPECT_EQ(root().Controls()("报表打印").Controls().Count(), 6);
}

TEST_F(Menu, NamesEveryMacroOfTheMacroTableOnce) {
  clsAddMenuBar().myMenuBar();
  std::multiset<std::string> named;
  for (const host::MenuEntry& entry : root().Controls().tree())
    if (entry.type == host::msoControlButton) named.insert(entry.onAction);
  std::multiset<std::string> macros;
  for (const Macro& macro : kMacros) macros.insert(std::string(macro.onAction));
  EXPECT_EQ(named, macros);
}

TEST_F(Menu, PopupsOpenAndRunNothing) {
  clsAddMenuBar().myMenuBar();
  for (const std::string caption : {"快速录入成绩", "报表打印"}) {
    const host::CommandBarControl popup = root().Controls()(caption);
    EXPECT_EQ(popup.Type(), host::msoControlPopup) << caption;
    EXPECT_TRUE(click(popup).empty()) << caption;
  }
}

TEST_F(Menu, TheTwoGrowthChartEntriesRunDifferentMacros) {
  clsAddMenuBar().myMenuBar();
  const host::CommandBarControl chart = root().Controls()(13);
  const host::CommandBarControl chartReport = root().Controls()("报表打印").Controls()(6);
  EXPECT_EQ(chart.Caption(), "学生成长图");
  EXPECT_EQ(chartReport.Caption(), "学生成长图");
  EXPECT_EQ(click(chart), std::vector<std::string>{"btnChartK_Click"});
  EXPECT_EQ(click(chartReport), std::vector<std::string>{"PrintChart_Click"});
}

TEST_F(Menu, BuildingAgainReplacesTheMenu) {
  clsAddMenuBar().myMenuBar();
  const host::CommandBarControl first = root();
  clsAddMenuBar().myMenuBar();
  EXPECT_FALSE(first.exists());
  const std::vector<std::string> captions = topCaptions();
  EXPECT_EQ(std::count(captions.begin(), captions.end(), "Tallowin(&B)"), 1);
  EXPECT_EQ(menuBar().Count(), 10);
  EXPECT_EQ(root().Controls().tree().size(), kExpectedMenu.size());
}

TEST_F(Menu, DeleteRemovesOnlyTheAddInsMenu) {
  clsAddMenuBar().myMenuBar();
  const host::CommandBarControl menu = root();
  const host::CommandBarControl entry = menu.Controls()(1);
  clsAddMenuBar().DeleteMenuBar();
  EXPECT_EQ(topCaptions(), kHostMenus);
  EXPECT_FALSE(menu.exists());
  EXPECT_FALSE(entry.exists());
}

TEST_F(Menu, DeleteWithNoMenuIsQuiet) {
  EXPECT_EQ(host::errorNumber([] { clsAddMenuBar().DeleteMenuBar(); }), 0);
  EXPECT_EQ(host::errorNumber([] { clsAddMenuBar().DeleteMenuBar(); }), 0);
  EXPECT_EQ(topCaptions(), kHostMenus);
  EXPECT_TRUE(fixture.prompts->transcript().empty());
}

TEST(MenuWithoutHost, NeedsARunningApplication) {
  EXPECT_EQ(host::errorNumber([] { clsAddMenuBar().DeleteMenuBar(); }), 429);
  EXPECT_EQ(host::errorNumber([] { clsAddMenuBar().myMenuBar(); }), 429);
}

}  // namespace
}  // namespace tallowin::frame
