// tallowin voice as a script and a teacher meet it: run as a subprocess,
// silent (TALLOWIN_SOUND=off), with keys from --keys, from a pipe, or typed
// on a terminal (a pseudo-terminal of the test's own).
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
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
    dir = tallowin::clitest::freshTestFolder("voice-cli");
    ASSERT_EQ(run({"new", "班级.xlsx"}).status, 0);
    ASSERT_EQ(run(tallowin::clitest::classOfTwoEdits()).status, 0);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the command with standard input from `input` (a file in the test's
  // folder) or /dev/null.
  Result run(const std::vector<std::string>& args, const std::string& input = {}) {
    return tallowin::clitest::runTallowin(dir, args, kSilent, input.empty() ? fs::path("/dev/null") : dir / input);
  }

  std::string marks() { return run({"get", "班级.xlsx", "试卷分!C3:C5"}).out; }
  fs::path journal() const { return dir / ".~tallowin-voice.班级.xlsx.journal"; }

  fs::path dir;
};

// The journal as the voice keyboard writes it: its heading, then a line per
// mark (time, sheet, cell, test, name, the mark as typed).
std::string journalText(const std::vector<std::string>& lines) {
  std::string text = "# Tallowin 语音键盘记录\n";
  for (const std::string& line : lines) text += line;
  return text;
}
const std::string kZhang85 = "2024-05-06 09:15:02\t试卷分\tC3\t期中\t张三\t85\n";
const std::string kLi90 = "2024-05-06 09:15:09\t试卷分\tC4\t期中\t李四\t90\n";

// A voice session whose keys come through a pipe and whose output is read
// as it comes, so that a test can act between two marks: change the file,
// or kill the session.
class PipedVoice {
 public:
  PipedVoice(const fs::path& dir, const std::vector<std::string>& args) {
    signal(SIGPIPE, SIG_IGN);  // a session that ended does not end the test
    int keys[2], shown[2];
    if (pipe2(keys, O_CLOEXEC) != 0 || pipe2(shown, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, keys[0], 0);
    posix_spawn_file_actions_adddup2(&actions, shown[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, (dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!tallowin::clitest::spawnTallowin(dir, args, &actions, kSilent, pid_)) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(keys[0]);
    close(shown[1]);
    keys_ = keys[1];
    output_ = shown[0];
  }
  ~PipedVoice() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    closeKeys();
    if (output_ >= 0) close(output_);
  }
  PipedVoice(const PipedVoice&) = delete;
  PipedVoice& operator=(const PipedVoice&) = delete;

  void type(const std::string& keys) { ASSERT_EQ(write(keys_, keys.data(), keys.size()), ssize_t(keys.size())); }
  // Reads the output until `text` has appeared; false when the session
  // ends or stays silent for long.
  bool waitFor(const std::string& text) {
    while (output.find(text) == std::string::npos)
      if (!readSome()) return false;
    return true;
  }
  // The end of the keys closes the session; its exit status.
  int finish() {
    closeKeys();
    while (readSome()) {
    }
    return exitStatus();
  }
  // As the system kills a session: no chance to save.
  void killNow() {
    kill(pid_, SIGKILL);
    exitStatus();
  }

  std::string output;

 private:
  bool readSome() {
    pollfd ready{output_, POLLIN, 0};
    if (poll(&ready, 1, 20'000) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(output_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  void closeKeys() {
    if (keys_ >= 0) close(keys_);
    keys_ = -1;
  }
  int exitStatus() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  pid_t pid_ = 0;
  int keys_ = -1;
  int output_ = -1;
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
  EXPECT_FALSE(fs::exists(journal()));  // the save holds every mark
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
                      KeysCase{{}, "86\\b5\\n", "85\n\n\n"},                   // \b takes back the 6
                      KeysCase{{}, "\\e85\\n", "\n\n\n"},                      // Esc first: nothing typed
                      KeysCase{{}, "1\\n2\\n3\\n4\\n", "1\n2\n\n"},            // no mark below the class
                      KeysCase{{"--from-student", "2"}, "77\\n", "\n77\n\n"},  // resumed at the second
                      KeysCase{{"--from-student", "李四"}, "77\\n", "\n77\n\n"}));

// Hide-as-you-enter, switched on from the menu: the saved workbook has the
// row of each spoken mark hidden.
TEST_F(VoiceCommand, InHideModeEachMarkHidesItsStudentsRow) {
  ASSERT_EQ(run({"run", "班级.xlsx", "HideStu_Click"}).status, 0);
  const Result result = run({"voice", "班级.xlsx", "--keys", "85\\n"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(marks(), "85\n\n\n");
  const Result shown = run({"inspect", "班级.xlsx", "试卷分", "--json"});
  EXPECT_NE(shown.out.find("\"隐藏的行\":[\"3\"]"), std::string::npos) << shown.out;
}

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
  for (const char* student : {"0", "3", "王五", ""}) {
    const Result resumed = run({"voice", "班级.xlsx", "--from-student", student, "--keys", "1\\n"});
    EXPECT_EQ(resumed.status, 2) << student;
    EXPECT_NE(resumed.err.find("班级名单中"), std::string::npos) << resumed.err;
  }
  EXPECT_EQ(marks(), "\n\n\n");
  EXPECT_EQ(run({"voice", "没有这个文件.xlsx", "--keys", "1\\n"}).status, 2);
  std::ofstream(dir / "坏.xlsx") << "not a workbook";
  const Result bad = run({"voice", "坏.xlsx", "--keys", "1\\n"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_FALSE(bad.err.empty());
}

// A backup or sync tool that only sets the file's time while the teacher
// types: every mark is saved.
TEST_F(VoiceCommand, AFileTouchedDuringTheSessionKeepsEveryMark) {
  PipedVoice voice(dir, {"voice", "班级.xlsx"});
  voice.type("85\n");
  ASSERT_TRUE(voice.waitFor("张三：85")) << voice.output;
  fs::last_write_time(dir / "班级.xlsx", fs::last_write_time(dir / "班级.xlsx") + std::chrono::seconds(5));
  voice.type("90\n");
  ASSERT_TRUE(voice.waitFor("李四：90")) << voice.output;
  EXPECT_EQ(voice.finish(), 0) << voice.output << slurp(dir / "stderr.txt");
  EXPECT_NE(voice.output.find("工作簿已保存"), std::string::npos) << voice.output;
  EXPECT_EQ(marks(), "85\n90\n\n");
  EXPECT_FALSE(fs::exists(journal()));
}

// Another program saves its own version of the workbook while the teacher
// types (here, a version prepared beforehand and renamed over the file, as
// programs save): the file on disk is read again, the marks are written
// into it where their students are now, and that is saved.
struct ChangeCase {
  const char* what;
  std::vector<std::string> edits;  // the other program's, as `tallowin set` takes them
  const char* names;               // 试卷分!B3:B5 afterwards
  const char* marks;               // 试卷分!C3:C5 afterwards
  std::vector<std::string> said;   // in the output
  const char* journalKept;         // the journal's marks afterwards; null: no journal
};

void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.what; }

class VoiceWhileChanged : public VoiceCommand, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(VoiceWhileChanged, WritesTheMarksIntoTheChangedFile) {
  const ChangeCase& c = GetParam();
  fs::copy_file(dir / "班级.xlsx", dir / "他人.xlsx");
  std::vector<std::string> set{"set", "他人.xlsx"};
  set.insert(set.end(), c.edits.begin(), c.edits.end());
  ASSERT_EQ(run(set).status, 0);

  PipedVoice voice(dir, {"voice", "班级.xlsx"});
  voice.type("85\n90\n");
  ASSERT_TRUE(voice.waitFor("李四：90")) << voice.output;
  fs::rename(dir / "他人.xlsx", dir / "班级.xlsx");
  EXPECT_EQ(voice.finish(), 0) << voice.output << slurp(dir / "stderr.txt");

  EXPECT_EQ(run({"get", "班级.xlsx", "试卷分!B3:B5"}).out, c.names);
  EXPECT_EQ(marks(), c.marks);
  EXPECT_EQ(run({"get", "班级.xlsx", "设置!D5"}).out, "初一（3）班\n");  // the other program's change stays
  for (const std::string& text : c.said) EXPECT_NE(voice.output.find(text), std::string::npos) << voice.output;
  if (c.journalKept) {
    ASSERT_TRUE(fs::exists(journal()));
    const std::string kept = slurp(journal());
    const std::string marksKept = kept.substr(kept.find('\n') + 1);  // after its heading
    EXPECT_EQ(std::count(marksKept.begin(), marksKept.end(), '\n'), 1) << kept;
    EXPECT_NE(marksKept.find(c.journalKept), std::string::npos) << kept;
    EXPECT_NE(voice.output.find(fs::absolute(journal()).lexically_normal().string()), std::string::npos)
        << voice.output;
  } else {
    EXPECT_FALSE(fs::exists(journal()));
  }
}

INSTANTIATE_TEST_SUITE_P(VoiceCommand, VoiceWhileChanged,
                         ::testing::Values(ChangeCase{"a student added at the end",
                                                      {"设置!D5=初一（3）班", "试卷分!A5=3", "试卷分!B5=王五"},
                                                      "张三\n李四\n王五\n",
                                                      "85\n90\n\n",
                                                      {"在打开后已被其他程序修改", "已补录 2 个成绩", "工作簿已保存"},
                                                      nullptr},
                                           ChangeCase{"a student put in above",
                                                      {"设置!D5=初一（3）班", "试卷分!B3=王五", "试卷分!B4=张三",
                                                       "试卷分!A5=3", "试卷分!B5=李四"},
                                                      "王五\n张三\n李四\n",
                                                      "\n85\n90\n",
                                                      {"已补录 2 个成绩"},
                                                      nullptr},
                                           // the renamed student's mark is not given to whoever holds the row now
                                           ChangeCase{
                                               "a student renamed",
                                               {"设置!D5=初一（3）班", "试卷分!B3=赵六"},
                                               "赵六\n李四\n\n",
                                               "\n90\n\n",
                                               {"已补录 1 个成绩", "张三（第 3 行，期中：85）：名单中已没有这个学生",
                                                "有 1 个成绩没有补录"},
                                               "\t试卷分\tC3\t期中\t张三\t85\n"}));

// A session killed midway leaves its journal; the next session on the
// workbook offers its marks and, when the teacher agrees, writes them.
TEST_F(VoiceCommand, AKilledSessionsMarksAreOfferedNextTime) {
  {
    PipedVoice voice(dir, {"voice", "班级.xlsx"});
    voice.type("85\n");
    ASSERT_TRUE(voice.waitFor("张三：85")) << voice.output;
    voice.killNow();
  }
  EXPECT_EQ(marks(), "\n\n\n");
  ASSERT_TRUE(fs::exists(journal()));
  EXPECT_NE(slurp(journal()).find("\t试卷分\tC3\t期中\t张三\t85\n"), std::string::npos) << slurp(journal());

  const Result unanswered = run({"voice", "班级.xlsx", "--keys", "\\e"});
  EXPECT_EQ(unanswered.status, 3);
  EXPECT_NE(unanswered.out.find("上次用语音键盘输入的 1 个成绩还没有保存进工作簿"), std::string::npos)
      << unanswered.out;
  EXPECT_NE(unanswered.out.find("张三 85"), std::string::npos) << unanswered.out;
  EXPECT_TRUE(fs::exists(journal()));

  const Result later = run({"voice", "班级.xlsx", "--answer", "no", "--keys", "\\e"});
  EXPECT_EQ(later.status, 0) << later.err;
  EXPECT_EQ(marks(), "\n\n\n");
  EXPECT_TRUE(fs::exists(journal()));
  EXPECT_NE(later.out.find("下次打开语音键盘时会再询问"), std::string::npos) << later.out;

  const Result applied = run({"voice", "班级.xlsx", "--answer", "yes", "--keys", "\\e"});
  EXPECT_EQ(applied.status, 0) << applied.err;
  // then the session goes on, from the first student
  EXPECT_NE(applied.out.find("已补录 1 个成绩。\n语音键盘输入\n"), std::string::npos) << applied.out;
  EXPECT_NE(applied.out.find("学生：张三\n已关闭语音键盘，工作簿已保存"), std::string::npos) << applied.out;
  EXPECT_EQ(marks(), "85\n\n\n");
  EXPECT_FALSE(fs::exists(journal()));
}

// Marks left for later and typed again in the session: the new ones stand,
// and the old ones are not offered again.
TEST_F(VoiceCommand, AMarkTypedAgainReplacesTheOneLeftForLater) {
  std::ofstream(journal(), std::ios::binary) << journalText({kZhang85, kLi90});
  const Result result = run({"voice", "班级.xlsx", "--answer", "no", "--keys", "70\\n"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(marks(), "70\n\n\n");
  EXPECT_EQ(slurp(journal()).find("张三"), std::string::npos) << slurp(journal());
  EXPECT_NE(slurp(journal()).find(kLi90), std::string::npos) << slurp(journal());
}

// The last line of a journal torn by a crash is passed over; the lines
// before it are whole and are written.
TEST_F(VoiceCommand, ATornLastLineOfTheJournalIsPassedOver) {
  std::ofstream(journal(), std::ios::binary) << journalText({kZhang85, kLi90.substr(0, kLi90.size() - 2)});
  const Result result = run({"voice", "班级.xlsx", "--answer", "yes", "--keys", "\\e"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("上次用语音键盘输入的 1 个成绩"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("记录中另有 1 行不完整，已略过。"), std::string::npos) << result.out;
  EXPECT_EQ(marks(), "85\n\n\n");
  EXPECT_FALSE(fs::exists(journal()));
}

// A journal that cannot be written does not stop the typing: the teacher is
// told once, and the marks are saved with the workbook at the end.
TEST_F(VoiceCommand, AJournalThatCannotBeWrittenIsToldAndTheMarksAreStillSaved) {
  fs::create_symlink(dir / "没有" / "journal", journal());  // into a folder that is not there
  const Result result = run({"voice", "班级.xlsx", "--keys", "85\\n90\\n"});
  EXPECT_EQ(result.status, 0) << result.err;
  const std::string warning = "无法写入语音键盘记录“.~tallowin-voice.班级.xlsx.journal”：文件夹不存在";
  const std::size_t first = result.out.find(warning);
  EXPECT_NE(first, std::string::npos) << result.out;
  EXPECT_EQ(result.out.find(warning, first + 1), std::string::npos) << result.out;
  EXPECT_EQ(marks(), "85\n90\n\n");
}

TEST_F(VoiceCommand, AJournalThatCannotBeReadIsAFileError) {
  fs::create_directory(journal());
  const Result result = run({"voice", "班级.xlsx", "--keys", "85\\n"});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("无法读取语音键盘记录"), std::string::npos) << result.err;
  EXPECT_EQ(marks(), "\n\n\n");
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
