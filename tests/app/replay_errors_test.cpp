// A replay that cannot go on ends with the command line's statuses: 2 for a
// script that does not fit, 3 for a box left without an answer.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "tallowin_process.h"

namespace {

namespace fs = std::filesystem;
using tallowin::clitest::ProcessResult;

class ReplayErrors : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tallowin-replay-errors-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ostringstream out, err;
    std::istringstream in;
    ASSERT_EQ(tallowin::cli::run({"new", (dir / "班级.xlsx").string()}, out, err, in, false), 0) << err.str();
  }
  void TearDown() override { fs::remove_all(dir); }

  ProcessResult replay(const std::string& script, const std::string& file = "班级.xlsx") {
    std::ofstream(dir / "script.jsonl", std::ios::binary) << script;
    return tallowin::clitest::runTallowin(dir, {file, "--replay", "script.jsonl"}, {"QT_QPA_PLATFORM=offscreen"});
  }
};

struct Case {
  const char* what;
  std::string script;
  int status;
  const char* told;  // a part of what standard error says
};

TEST_F(ReplayErrors, EachFaultEndsTheRunWithItsStatusAndSaysWhere) {
  const Case cases[] = {
      {"not JSON", "{\"cell\": \"C3\"}\n{cell}\n", tallowin::cli::kUsageError, "第 2 行"},
      {"unknown step", "{\"jump\": \"C3\"}\n", tallowin::cli::kUsageError, "不认识的动作“jump”"},
      {"two steps on a line", "{\"cell\": \"C3\", \"tab\": \"设置\"}\n", tallowin::cli::kUsageError, "只有一项"},
      {"no such tab", "{\"tab\": \"没有\"}\n", tallowin::cli::kUsageError, "没有工作表标签“没有”"},
      {"no such menu entry", "{\"menu\": \"Tallowin(B)/没有\"}\n", tallowin::cli::kUsageError, "菜单中没有“没有”"},
      {"a disabled entry (nothing to undo)", "{\"menu\": \"编辑(E)/撤销(U)\"}\n", tallowin::cli::kUsageError,
       "现在不能用"},
      {"a sub-menu is not an entry", "{\"menu\": \"Tallowin(B)/快速录入成绩\"}\n", tallowin::cli::kUsageError,
       "是一个子菜单"},
      {"a box without its answer", "{\"menu\": \"Tallowin(B)/软件初始化\"}\n", tallowin::cli::kUnanswered,
       "没有得到回答"},
      {"an answer the box cannot give", "{\"answer\": \"yes\"}\n{\"menu\": \"Tallowin(B)/软件初始化\"}\n",
       tallowin::cli::kUsageError, "不适用于提示框"},
      {"closing unsaved, unanswered",
       "{\"tab\": \"试卷分\"}\n{\"cell\": \"C3\"}\n{\"type\": \"1\\n\"}\n{\"close\": true}\n",
       tallowin::cli::kUnanswered, "是否保存"},
      {"a value that is no whole number", "{\"control\": \"Drop Down 12\", \"value\": 1.5}\n",
       tallowin::cli::kUsageError, "value 的值应是整数"},
      {"a value beside another step", "{\"cell\": \"C3\", \"value\": 1}\n", tallowin::cli::kUsageError, "只有一项"},
      {"a page before the first", "{\"page\": 0}\n", tallowin::cli::kUsageError, "从 1 起的页码"},
      {"a page with no preview open", "{\"page\": 1}\n", tallowin::cli::kUsageError, "打印预览没有打开"},
      {"a dialog step that does nothing", "{\"dialog\": \"frmSpeakNum\"}\n", tallowin::cli::kUsageError,
       "要有 set、type 或 click"},
      {"an unknown part of a dialog step", "{\"dialog\": \"frmSpeakNum\", \"press\": \"x\"}\n",
       tallowin::cli::kUsageError, "不认识的项“press”"},
      {"a dialog that is not open", "{\"dialog\": \"frmSpeakNum\", \"type\": \"85\"}\n", tallowin::cli::kUsageError,
       "对话框“frmSpeakNum”没有打开"},
      {"a button the dialog lacks",
       "{\"menu\": \"Tallowin(B)/导入成绩...\"}\n{\"dialog\": \"frmImportData\", \"click\": \"btnNone\"}\n",
       tallowin::cli::kUsageError, "没有按钮“btnNone”"},
      {"a file chooser without its answer",
       "{\"menu\": \"Tallowin(B)/导入成绩...\"}\n{\"dialog\": \"frmImportData\", \"click\": \"btnOpenFile\"}\n",
       tallowin::cli::kUnanswered, "文件对话框“打开文件”没有得到回答"},
      {"a preview of a sheet with nothing on it", "{\"preview\": \"报表\"}\n", tallowin::cli::kUsageError,
       "没有可打印的内容"},
  };
  for (const Case& c : cases) {
    const ProcessResult run = replay(c.script);
    EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.err;
    EXPECT_NE(run.err.find(c.told), std::string::npos) << c.what << "\n" << run.err;
  }
}

TEST_F(ReplayErrors, AFileThatIsNotAClassWorkbookIsAFileError) {
  std::ofstream(dir / "笔记.xlsx", std::ios::binary) << "not a workbook";
  const ProcessResult run = replay("{\"close\": true}\n", "笔记.xlsx");
  EXPECT_EQ(run.status, tallowin::cli::kUsageError) << run.err;
}

}  // namespace
