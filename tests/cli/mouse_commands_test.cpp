// What a teacher does with the mouse, from the command line: controls
// clicked and chosen, sheet tabs renamed and deleted, menu entries run by
// their captions, dialogs that need a window.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/tallowin_process.h"

namespace {

namespace fs = std::filesystem;
using tallowin::clitest::ProcessResult;
using tallowin::clitest::slurp;

class MouseCommands : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override { dir = tallowin::clitest::freshTestFolder("mouse"); }
  void TearDown() override { fs::remove_all(dir); }

  ProcessResult run(const std::vector<std::string>& args) { return tallowin::clitest::runTallowin(dir, args); }
  std::string get(const std::string& range) { return run({"get", "班级.xlsx", range}).out; }

  // A class of two with the first test confirmed and auto-completed.
  void prepareClass() {
    ASSERT_EQ(run({"new", "班级.xlsx"}).status, 0);
    ASSERT_EQ(run({"set", "班级.xlsx", "设置!D5=初一（3）班", "设置!F5=语文", "设置!B11=期中", "设置!C11=100",
                   "设置!D11=100", "试卷分!A3=1", "试卷分!B3=张三", "试卷分!A4=2", "试卷分!B4=李四"})
                  .status,
              0);
    ASSERT_EQ(run({"run", "班级.xlsx", "btnInitialize_Click", "--answer", "no"}).status, 0);
  }

  // 增加考试 by its caption, the test's row typed, the confirm button clicked.
  ProcessResult addTest(const std::string& row, const std::string& name) {
    EXPECT_EQ(run({"run", "班级.xlsx", "增加考试"}).status, 0);
    EXPECT_EQ(
        run({"set", "班级.xlsx", "设置!B" + row + "=" + name, "设置!C" + row + "=100", "设置!D" + row + "=100"}).status,
        0);
    return run({"control", "班级.xlsx", "btnAddTestOK", "--click"});
  }
};

TEST_F(MouseCommands, TheConfirmButtonAndTheDropDownChooseTheCurrentTest) {
  prepareClass();
  const ProcessResult confirmed = addTest("12", "期末");
  EXPECT_EQ(confirmed.status, 0) << confirmed.err;
  EXPECT_EQ(get("设置!D2"), "2\n");  // the new test is current
  EXPECT_EQ(get("试卷分!D2"), "期末\n");

  const ProcessResult chosen = run({"control", "班级.xlsx", "Drop Down 12", "--value", "1"});
  EXPECT_EQ(chosen.status, 0) << chosen.err;
  EXPECT_EQ(get("设置!D2"), "1\n");
}

TEST_F(MouseCommands, TheConfirmButtonShowsItsWarningInTheTranscript) {
  prepareClass();
  ASSERT_EQ(run({"run", "班级.xlsx", "增加考试"}).status, 0);
  const ProcessResult clicked = run({"control", "班级.xlsx", "btnAddTestOK", "--click", "--transcript", "t.jsonl"});
  EXPECT_EQ(clicked.status, 0) << clicked.err;
  EXPECT_NE(slurp(dir / "t.jsonl").find("不能为空值或0值"), std::string::npos);
}

TEST_F(MouseCommands, WrongControlsAndValuesAreUsageErrors) {
  prepareClass();
  const std::string before = slurp(dir / "班级.xlsx");
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{"control", "班级.xlsx", "没有这个", "--click"}, "没有控件“没有这个”"},
      {{"control", "班级.xlsx", "Drop Down 12", "--click"}, "不是按钮"},
      {{"control", "班级.xlsx", "btnAddTestOK", "--click"}, "现在是隐藏的"},  // no test waits to be confirmed
      {{"control", "班级.xlsx", "Drop Down 12", "--value", "一"}, "要一个整数"},
      {{"control", "班级.xlsx", "Drop Down 12"}, "--click 或 --value"},
      {{"sheet", "班级.xlsx", "--rename", "没有这张", "新名"}, "没有工作表“没有这张”"},
      {{"sheet", "班级.xlsx", "--delete"}, "--delete"},
      {{"sheet", "班级.xlsx"}, "--rename 原名 新名"},
  };
  for (const Case& c : cases) {
    const ProcessResult result = run(c.args);
    EXPECT_EQ(result.status, 2) << c.message;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  EXPECT_EQ(slurp(dir / "班级.xlsx"), before);
}

TEST_F(MouseCommands, SheetTabsGoThroughTheSheetGuard) {
  prepareClass();

  const ProcessResult renamed = run({"sheet", "班级.xlsx", "--rename", "设置", "配置"});
  EXPECT_EQ(renamed.status, 0) << renamed.err;
  EXPECT_NE(renamed.out.find("名称没有改动"), std::string::npos);
  EXPECT_EQ(get("设置!D5"), "初一（3）班\n");

  const std::string before = slurp(dir / "班级.xlsx");
  const ProcessResult deleted = run({"sheet", "班级.xlsx", "--delete", "报表"});
  EXPECT_EQ(deleted.status, 1);
  EXPECT_NE(deleted.out.find("你删除了程序运行所必需的工作表"), std::string::npos) << deleted.out;
  EXPECT_NE(deleted.err.find("未保存"), std::string::npos);
  EXPECT_EQ(slurp(dir / "班级.xlsx"), before);
}

TEST_F(MouseCommands, RunTakesAMenuCaptionWhenOnlyOneEntryHasIt) {
  prepareClass();
  ASSERT_EQ(run({"set", "班级.xlsx", "试卷分!C3=80", "试卷分!C4=60"}).status, 0);
  const ProcessResult converted = run({"run", "班级.xlsx", "计算折算分"});
  EXPECT_EQ(converted.status, 0) << converted.err;
  EXPECT_EQ(get("折算分!C3:C4"), "80\n60\n");

  const ProcessResult twice = run({"run", "班级.xlsx", "学生成长图"});
  EXPECT_EQ(twice.status, 2);
  EXPECT_NE(twice.err.find("btnChartK_Click"), std::string::npos);
  EXPECT_NE(twice.err.find("PrintChart_Click"), std::string::npos);
}

TEST_F(MouseCommands, ADialogsMacroNamesTheSubcommandThatDoesItsWork) {
  prepareClass();
  const std::string before = slurp(dir / "班级.xlsx");
  struct Case {
    const char* entry;
    const char* subcommand;
  };
  for (const Case& c : {Case{"导入成绩", "tallowin import"}, Case{"btnImportData_Click", "tallowin import"},
                        Case{"语音键盘输入", "tallowin voice"}}) {
    const ProcessResult result = run({"run", "班级.xlsx", c.entry});
    EXPECT_EQ(result.status, 2) << c.entry;
    EXPECT_NE(result.err.find(c.subcommand), std::string::npos) << result.err;
  }
  EXPECT_EQ(slurp(dir / "班级.xlsx"), before);
}

}  // namespace
