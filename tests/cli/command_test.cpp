// The tallowin command as a script meets it: run as a subprocess, with its
// output, its exit status and the files it leaves.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/tallowin_process.h"
#include "support/fixtures.h"

// g++ says that AddressSanitizer is on with __SANITIZE_ADDRESS__, clang++
// with __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define TALLOWIN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALLOWIN_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef TALLOWIN_ADDRESS_SANITIZER
#define TALLOWIN_ADDRESS_SANITIZER 0
#endif

namespace {

namespace fs = std::filesystem;
using tallowin::clitest::ProcessResult;
using tallowin::clitest::slurp;
using Result = ProcessResult;

class Command : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override { dir = tallowin::clitest::freshTestFolder("cli"); }
  void TearDown() override { fs::remove_all(dir); }

  Result run(const std::vector<std::string>& args) { return tallowin::clitest::runTallowin(dir, args); }
  // A class workbook with a class list and one test, auto-completed.
  void prepareClass() {
    ASSERT_EQ(run({"new", "班级.xlsx"}).status, 0);
    ASSERT_EQ(run({"set", "班级.xlsx", "设置!D5=初一（3）班", "设置!F5=语文", "设置!B11=期中", "设置!C11=150",
                   "设置!D11=100", "试卷分!A3=1", "试卷分!B3=张三", "试卷分!A4=2", "试卷分!B4=李四"})
                  .status,
              0);
    ASSERT_EQ(run({"run", "班级.xlsx", "btnInitialize_Click", "--answer", "no"}).status, 0);
  }
};

TEST_F(Command, NewRefusesToOverwriteUnlessForced) {
  EXPECT_EQ(run({"new", "班级.xlsx"}).status, 0);
  EXPECT_TRUE(fs::exists(dir / "班级.xlsx"));
  const Result again = run({"new", "班级.xlsx"});
  EXPECT_EQ(again.status, 2);
  EXPECT_NE(again.err.find("--force"), std::string::npos);
  EXPECT_EQ(run({"new", "班级.xlsx", "--force"}).status, 0);
}

TEST_F(Command, GetPrintsValuesTablesJsonAndFormulas) {
  prepareClass();
  const Result table = run({"get", "班级.xlsx", "试卷分!A2:C4", "设置!E11"});
  EXPECT_EQ(table.status, 0);
  EXPECT_EQ(table.out, "学号\t姓名\t期中\n1\t张三\t\n2\t李四\t\n\n0.6667\n");
  const Result json = run({"get", "班级.xlsx", "试卷分!A3:C3", "--json"});
  EXPECT_EQ(json.out, "[[1,\"张三\",null]]\n");
  const Result formulas = run({"get", "班级.xlsx", "设置!B2", "--formulas"});
  EXPECT_EQ(formulas.out, "=COUNTA(试卷分!B3:B999)\n");
}

// A student number prints as the cell shows it, not as 1e+05; JSON keeps
// the number itself, written out in full.
TEST_F(Command, GetPrintsNumbersAsTheCellShowsThem) {
  prepareClass();
  ASSERT_EQ(run({"set", "班级.xlsx", "试卷分!A3=100000", "试卷分!A4=123456789012"}).status, 0);
  EXPECT_EQ(run({"get", "班级.xlsx", "试卷分!A3:A4"}).out, "100000\n1.23457E+11\n");
  EXPECT_EQ(run({"get", "班级.xlsx", "试卷分!A3:A4", "--json"}).out, "[[100000],[123456789012]]\n");
}

TEST_F(Command, SetTypesAsATeacherAndRefusesLockedCells) {
  prepareClass();
  EXPECT_EQ(run({"set", "班级.xlsx", "试卷分!C3=95"}).status, 0);
  const Result locked = run({"set", "班级.xlsx", "设置!A1=x"});
  EXPECT_EQ(locked.status, 1);
  EXPECT_NE(locked.err.find("受保护"), std::string::npos);
  // A mark above the full mark: the warning is a prompt like any other.
  EXPECT_EQ(run({"set", "班级.xlsx", "试卷分!C4=160", "--answer", "yes"}).status, 0);
  EXPECT_EQ(run({"get", "班级.xlsx", "试卷分!C3:C4"}).out, "95\n160\n");
}

TEST_F(Command, RunAnswersPromptsAndWritesTheTranscript) {
  prepareClass();
  const Result cleared = run({"run", "班级.xlsx", "btnClearData_Click", "--answer", "ok", "--transcript", "t.jsonl"});
  EXPECT_EQ(cleared.status, 0) << cleared.err;
  EXPECT_EQ(slurp(dir / "t.jsonl"),
            "{\"kind\":\"msgbox\",\"prompt\":\"你要清空所有表中的数据，确定吗？\",\"title\":\"确认清空所有数据\","
            "\"flags\":305,\"answer\":1}\n"
            "{\"kind\":\"msgbox\",\"prompt\":\"所有数据都被清除了。填写好“设置”表和“试卷分”表后，就可以用“自动完成表格”"
            "功能填写其它各表。\",\"title\":\"Tallowin\",\"flags\":0,\"answer\":1}\n");
  EXPECT_EQ(run({"get", "班级.xlsx", "试卷分!B3"}).out, "\n");
}

TEST_F(Command, ARunWithoutAnAnswerStopsAndLeavesTheFileUntouched) {
  prepareClass();
  const std::string before = slurp(dir / "班级.xlsx");
  const Result stopped = run({"run", "班级.xlsx", "btnClearData_Click"});
  EXPECT_EQ(stopped.status, 3);
  EXPECT_EQ(slurp(dir / "班级.xlsx"), before);
}

TEST_F(Command, AHostErrorStopsTheRunAndTheWorkbookIsSaved) {
  prepareClass();
  const Result failed = run({"run", "班级.xlsx", "clsNoSuch.Method", "btnClearData_Click", "--answer", "ok"});
  EXPECT_EQ(failed.status, 1);
  EXPECT_NE(failed.err.find("429"), std::string::npos);
  EXPECT_EQ(run({"get", "班级.xlsx", "试卷分!B3"}).out, "张三\n");  // the clearing never ran
}

TEST_F(Command, BadUsagesAndFilesThatAreNotWorkbooks) {
  EXPECT_EQ(run({}).status, 2);
  EXPECT_EQ(run({"frobnicate"}).status, 2);
  EXPECT_EQ(run({"get"}).status, 2);
  EXPECT_EQ(run({"get", "x.xlsx", "--bogus"}).status, 2);
  std::ofstream(dir / "notes.xlsx") << "just some text";
  const Result notWorkbook = run({"get", "notes.xlsx", "试卷分!A1"});
  EXPECT_EQ(notWorkbook.status, 2);
  EXPECT_FALSE(notWorkbook.err.empty());
  EXPECT_EQ(run({"get", "missing.xlsx", "试卷分!A1"}).status, 2);
  for (const char* sub : {"new", "set", "get", "run", "inspect", "menu"}) {
    const Result help = run({sub, "--help"});
    EXPECT_EQ(help.status, 0) << sub;
    EXPECT_NE(help.out.find("用法"), std::string::npos) << sub;
  }
}

// A teacher looks at the office's workbook before importing from it: get and
// inspect read any workbook; a command that would change one, or run its
// macros, still wants a class workbook and leaves the file as it was.
TEST_F(Command, GetAndInspectReadAnyWorkbookOthersWantAClassWorkbook) {
  fs::copy_file(tallowin::testing::fixturePath("sources", "office_marks.xlsx"), dir / "成绩单.xlsx");
  const std::string before = slurp(dir / "成绩单.xlsx");
  const Result got = run({"get", "成绩单.xlsx", "成绩!A1:C2"});
  EXPECT_EQ(got.status, 0) << got.err;
  EXPECT_EQ(got.out, "姓名\t语文原始\t语文\n张三\t95.4\t95\n");
  const Result inspected = run({"inspect", "成绩单.xlsx"});
  EXPECT_EQ(inspected.status, 0) << inspected.err;
  EXPECT_NE(inspected.out.find("活动工作表：成绩"), std::string::npos) << inspected.out;
  for (const std::vector<std::string>& change : std::vector<std::vector<std::string>>{
           {"set", "成绩单.xlsx", "成绩!A1=x"}, {"run", "成绩单.xlsx", "btnInitialize_Click"}}) {
    const Result refused = run(change);
    EXPECT_EQ(refused.status, 2) << change[0];
    EXPECT_NE(refused.err.find("不是班级成绩工作簿"), std::string::npos) << refused.err;
  }
  EXPECT_EQ(slurp(dir / "成绩单.xlsx"), before);
}

// Slips on the command line are usage errors (exit status 2) with a message
// that says what to write, never a host error; the workbook is untouched
// and nothing is printed.
TEST_F(Command, SlipsOnTheCommandLineAreUsageErrors) {
  prepareClass();
  const std::string before = slurp(dir / "班级.xlsx");
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const char* kNotACell = "不是工作表上的单元格或区域";
  const char* kNoSheet = "工作簿中没有工作表“没有”";
  const char* kNoPrintTarget = "--print-to 缺少文件夹或打印机名";
  for (const Case& c : std::vector<Case>{
           {{"get", "班级.xlsx", "设置!XFE1"}, kNotACell},
           {{"get", "班级.xlsx", "设置!A1048577"}, kNotACell},
           {{"set", "班级.xlsx", "设置!D5=初一（4）班", "试卷分!XFE1=1"}, kNotACell},
           {{"get", "班级.xlsx", "没有!A1"}, kNoSheet},
           {{"set", "班级.xlsx", "设置!D5=初一（4）班", "没有!A1=1"}, kNoSheet},
           {{"inspect", "班级.xlsx", "没有"}, kNoSheet},
           {{"print", "班级.xlsx", "没有"}, kNoSheet},
           {{"get", "", "设置!A1"}, "工作簿的文件名是空的"},
           {{"new", ""}, "工作簿的文件名是空的"},
           {{"print", "班级.xlsx", "设置", "--out", ""}, "--out 的文件名是空的"},
           {{"run", "班级.xlsx", "btnInitialize_Click", "--transcript="}, "--transcript 的文件名是空的"},
           {{"run", "班级.xlsx", "clsPrintReport.PrintSJF", "--print-to", "printer:"}, kNoPrintTarget},
           {{"run", "班级.xlsx", "clsPrintReport.PrintSJF", "--print-to", "PDF:"}, kNoPrintTarget},
           {{"run", "班级.xlsx", "clsPrintReport.PrintSJF", "--print-to", ""}, kNoPrintTarget},
           {{"print", "班级.xlsx", "设置", "--print-to=printer:"}, kNoPrintTarget},
       }) {
    const Result result = run(c.args);
    EXPECT_EQ(result.status, 2) << c.args[0] << " " << c.args.back() << "\n" << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("错误 "), std::string::npos) << result.err;  // the host's "错误 1004："
  }
  EXPECT_EQ(slurp(dir / "班级.xlsx"), before);
  for (const char* folder : {"printer:", "PDF:", "打印"}) EXPECT_FALSE(fs::exists(dir / folder)) << folder;
}

// A file far larger than the memory at hand: a message in Chinese and exit
// status 2, as for a file that cannot be read, never "std::bad_alloc". The
// address space is limited as `ulimit -v` limits it; the file, sparse, takes
// no room on the disk.
TEST_F(Command, RunningOutOfMemorySaysSo) {
#if TALLOWIN_ADDRESS_SANITIZER
  GTEST_SKIP() << "AddressSanitizer needs more address space than any limit that would show this";
#else
  constexpr rlim_t kMemory = rlim_t{256} << 20U;
  const fs::path big = dir / "大.xlsx";
  std::ofstream{big}.close();
  fs::resize_file(big, std::uintmax_t{400} << 20U);
  const Result result =
      tallowin::clitest::runTallowinWithin(kMemory, dir, {"get", "大.xlsx", "设置!A1"}, {"TALLOWIN_SOUND=off"});
  EXPECT_EQ(result.status, 2) << result.err;
  EXPECT_NE(result.err.find("内存不够"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("bad_alloc"), std::string::npos) << result.err;
#endif
}

TEST_F(Command, MenuAndInspect) {
  const Result menu = run({"menu", "--json"});
  EXPECT_EQ(menu.status, 0);
  EXPECT_NE(menu.out.find("\"Caption\":\"Tallowin(&B)\""), std::string::npos);
  EXPECT_NE(menu.out.find("\"OnAction\":\"PrintChart_Click\""), std::string::npos);
  prepareClass();
  const Result inspect = run({"inspect", "班级.xlsx", "设置"});
  EXPECT_EQ(inspect.status, 0);
  EXPECT_NE(inspect.out.find("保护"), std::string::npos);
  EXPECT_EQ(inspect.out.find("mkpw"), std::string::npos);  // never a password
}

TEST_F(Command, InspectListsTheOneKeyButton) {
  ASSERT_EQ(run({"new", "班级.xlsx"}).status, 0);
  const Result inspect = run({"inspect", "班级.xlsx", "设置", "--json"});
  EXPECT_EQ(inspect.status, 0);
  EXPECT_NE(inspect.out.find("\"btnOneKey\""), std::string::npos) << inspect.out;
  EXPECT_NE(inspect.out.find("\"Caption\":\"一键分析\""), std::string::npos) << inspect.out;
}

}  // namespace

// Settings come from the file TALLOWIN_SETTINGS names (or the user's
// configuration folder) and the environment; settings that cannot be used
// are a clear message and exit status 2, never a crash.
TEST_F(Command, SettingsFromAFileAndTheEnvironment) {
  prepareClass();
  std::ofstream(dir / "settings.conf") << "# printed reports go here\nPrintTarget = pdf:" << (dir / "纸").string()
                                       << "\n";
  const auto settings = "TALLOWIN_SETTINGS=" + (dir / "settings.conf").string();
  const Result printed = tallowin::clitest::runTallowin(
      dir, {"run", "班级.xlsx", "clsPrintReport.PrintSJF", "--answer", "no", "--answer", "yes"}, {settings});
  EXPECT_EQ(printed.status, 0) << printed.err;
  EXPECT_NE(printed.out.find("已打印：" + (dir / "纸").string()), std::string::npos) << printed.out;

  struct BadCase {
    std::vector<std::string> env;
    const char* says;
  };
  std::ofstream(dir / "bad.conf") << "PrintTarget = pdf:.\nColour = red\n";
  ASSERT_EQ(mkfifo((dir / "pipe.conf").c_str(), 0600), 0);  // reading it would wait for ever
  for (const BadCase& c : {BadCase{{"TALLOWIN_HOST_VERSION=abc"}, "TALLOWIN_HOST_VERSION"},
                           BadCase{{"TALLOWIN_SETTINGS=" + (dir / "bad.conf").string()}, "bad.conf"},
                           BadCase{{"TALLOWIN_SETTINGS=" + (dir / "none.conf").string()}, "找不到设置文件"},
                           BadCase{{"TALLOWIN_SETTINGS=" + (dir / "pipe.conf").string()}, "不是普通文件"}}) {
    const Result result = tallowin::clitest::runTallowin(dir, {"menu"}, c.env);
    EXPECT_EQ(result.status, 2) << c.env[0] << "\n" << result.err;
    EXPECT_NE(result.err.find("设置有误"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
  }
}
