// tallowin voice as a script and a teacher meet it: run as a subprocess,
// silent (TALLOWIN_SOUND=off), with keys from --keys, from a pipe, or typed
// on a terminal (a pseudo-terminal of the test's own).
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/tallowin_process.h"

namespace {

namespace fs = std::filesystem;
using tallowin::clitest::slurp;
using Result = tallowin::clitest::ProcessResult;

// The command runs silent.
const std::vector<std::string> kSilent{"TALLOWIN_SOUND=off"};

class VoiceCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tallowin-voice-cli-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_EQ(run({"new", "班级.xlsx"}).status, 0);
    ASSERT_EQ(run({"set", "班级.xlsx", "设置!B11=期中", "设置!C11=100", "设置!D11=100", "试卷分!A3=1", "试卷分!B3=张三",
                   "试卷分!A4=2", "试卷分!B4=李四"})
                  .status,
              0);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the command with standard input from `input` (a file in the test's
  // folder) or /dev/null.
  Result run(const std::vector<std::string>& args, const std::string& input = {}) {
    return tallowin::clitest::runTallowin(dir, args, kSilent, input.empty() ? fs::path("/dev/null") : dir / input);
  }

  std::string marks() { return run({"get", "班级.xlsx", "试卷分!C3:C5"}).out; }

  fs::path dir;
};

TEST_F(VoiceCommand, ShowsTheDialogAndWritesEachMarkFromTheKeys) {
  const Result result = run({"voice", "班级.xlsx", "--keys", "85\\n8a\\n\\e"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out,
            "语音键盘输入\n"
            "说明：适用于从第一个学生开始，依次输入成绩。\n"
            "[ ] 成绩均为2位数（免敲回车）\n"
            "[√] 语音键盘（读出按键的数值）\n"
            "[ ] 读出学生姓名（Excel2003适用）\n"
            "按 Esc 关闭；关闭时保存工作簿。\n"
            "学生：张三\n"
            "张三：85\n"
            "学生：李四\n"
            "李四：8\n"
            "学生：（名单已到末尾）\n"
            "已关闭语音键盘，工作簿已保存：班级.xlsx\n");
  EXPECT_EQ(marks(), "85\n8\n\n");
}

struct KeysCase {
  std::vector<std::string> options;
  const char* keys;
  const char* marks;  // C3:C5 afterwards
};

void PrintTo(const KeysCase& c, std::ostream* out) { *out << "keys " << c.keys; }

class VoiceKeys : public VoiceCommand, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(VoiceKeys, WritesTheMarksTheKeysMake) {
  std::vector<std::string> args{"voice", "班级.xlsx", "--keys", GetParam().keys};
  args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
  const Result result = run(args);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(marks(), GetParam().marks);
}

INSTANTIATE_TEST_SUITE_P(
    VoiceCommand, VoiceKeys,
    ::testing::Values(KeysCase{{"--two-digit"}, "9080", "90\n80\n\n"},  // the end of the keys closes too
                      KeysCase{{"--no-key-sounds", "--read-names"}, "9\\n\\n", "9\n0\n\n"},
                      KeysCase{{}, "86\\b5\\n", "85\n\n\n"},           // \b takes back the 6
                      KeysCase{{}, "\\e85\\n", "\n\n\n"},              // Esc first: nothing typed
                      KeysCase{{}, "1\\n2\\n3\\n4\\n", "1\n2\n\n"}));  // no mark below the class

TEST_F(VoiceCommand, AfterTheLastStudentItSaysTheClassIsEntered) {
  const Result result = run({"voice", "班级.xlsx", "--keys", "1\\n2\\n3\\n"});
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.out.find("学生：（名单已到末尾）\n全班学生的成绩都已录入。\n"), std::string::npos) << result.out;
}

TEST_F(VoiceCommand, ReadsKeysFromAPipeUntilItsEnd) {
  std::ofstream(dir / "keys.txt") << "70\n60\n";
  const Result result = run({"voice", "班级.xlsx"}, "keys.txt");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(marks(), "70\n60\n\n");
}

TEST_F(VoiceCommand, ABadCommandLineOrFileIsAUsageError) {
  EXPECT_EQ(run({"voice"}).status, 2);
  EXPECT_EQ(run({"voice", "没有这个文件.xlsx", "--keys", "1\\n"}).status, 2);
  std::ofstream(dir / "坏.xlsx") << "not a workbook";
  const Result bad = run({"voice", "坏.xlsx", "--keys", "1\\n"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_FALSE(bad.err.empty());
}

// A teacher at a terminal: the keys arrive one by one, unechoed, and the
// terminal is as it was afterwards, however the keyboard was left.
class VoiceAtATerminal : public VoiceCommand {
 protected:
  void SetUp() override {
    VoiceCommand::SetUp();
    ASSERT_TRUE(command.start(dir, {"voice", "班级.xlsx"}, kSilent));
    tcgetattr(command.terminal(), &before);
    ASSERT_TRUE(waitFor("学生：张三"));
  }

  bool waitFor(const std::string& text) { return command.waitFor(text); }
  void type(const std::string& keys) { ASSERT_TRUE(command.type(keys)); }
  int exitStatus() { return command.exitStatus(); }
  void expectTerminalRestored() {
    termios after{};
    tcgetattr(command.terminal(), &after);
    EXPECT_EQ(after.c_lflag & (ICANON | ECHO | ISIG), before.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_EQ(after.c_iflag & ICRNL, before.c_iflag & ICRNL);
  }

  tallowin::clitest::TallowinAtATerminal command;
  termios before{};
};

TEST_F(VoiceAtATerminal, TypesMarksAndClosesWithEsc) {
  type("8");
  ASSERT_TRUE(waitFor("成绩：8"));
  type("5\r");
  ASSERT_TRUE(waitFor("张三：85"));
  ASSERT_TRUE(waitFor("学生：李四"));
  type("\x1b");
  ASSERT_TRUE(waitFor("工作簿已保存"));
  EXPECT_EQ(exitStatus(), 0);
  EXPECT_EQ(command.screen().find("85\r\n8"), std::string::npos);  // the keys are not echoed
  expectTerminalRestored();
  EXPECT_EQ(marks(), "85\n\n\n");
}

TEST_F(VoiceAtATerminal, ArrowKeysAreNotEsc) {
  type("\x1b[A7");
  ASSERT_TRUE(waitFor("成绩：7"));
  type("\r\x1b");
  EXPECT_EQ(exitStatus(), 0);
  EXPECT_EQ(marks(), "7\n\n\n");
}

TEST_F(VoiceAtATerminal, TerminationSavesTheMarksAndRestoresTheTerminal) {
  type("90\r");
  ASSERT_TRUE(waitFor("张三：90"));
  command.signal(SIGTERM);
  EXPECT_EQ(exitStatus(), 0);
  expectTerminalRestored();
  EXPECT_EQ(marks(), "90\n\n\n");
}

}  // namespace
