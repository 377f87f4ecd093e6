// The command never loses a workbook: it holds the workbook's lock while it
// changes it (so a second command, or LibreOffice, waits), saves through
// links, refuses what it must not replace or read, and writes its other
// outputs beside the workbook, never over it. Run as a subprocess; where
// two programs meet, the test holds the lock or keeps a command waiting at
// a terminal, so nothing depends on timing.
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "cli/tallowin_process.h"
#include "files/WorkbookLock.h"

namespace {

namespace fs = std::filesystem;
using tallowin::clitest::slurp;
using Result = tallowin::clitest::ProcessResult;

const std::vector<std::string> kSilent{"TALLOWIN_SOUND=off"};
// Long enough for any command that does not hang.
constexpr std::chrono::seconds kHangGuard{120};

std::string hostName() {
  char name[256] = {};
  gethostname(name, sizeof name - 1);
  return name;
}

std::string userName() {
  const passwd* user = getpwuid(geteuid());
  return user ? user->pw_name : std::to_string(geteuid());
}

bool contains(const std::string& text, const std::string& words) { return text.find(words) != std::string::npos; }

class SaveSafety : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = tallowin::clitest::freshTestFolder("save-cli");
    ASSERT_EQ(run({"new", "班级.xlsx"}).status, 0);
    ASSERT_EQ(run(tallowin::clitest::classOfTwoEdits()).status, 0);
  }
  void TearDown() override {
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }

  Result run(const std::vector<std::string>& args) {
    return tallowin::clitest::runTallowin(dir, args, kSilent, "/dev/null", kHangGuard);
  }
  std::string marks(const std::string& workbook = "班级.xlsx") { return run({"get", workbook, "试卷分!C3:C4"}).out; }
  std::string lockFile() const { return (dir / ".~lock.班级.xlsx#").string(); }
  void writeLockFile(const std::string& entry) const { std::ofstream(lockFile(), std::ios::binary) << entry; }

  fs::path dir;
};

// Two commands at once: the voice keyboard has the workbook open; a `set`
// started meanwhile waits a few seconds, then stops with exit status 2
// saying who has it, and changes nothing. Reading needs no lock.
TEST_F(SaveSafety, ASecondCommandWaitsThenStopsNamingTheHolder) {
  tallowin::clitest::TallowinAtATerminal voice;
  ASSERT_TRUE(voice.start(dir, {"voice", "班级.xlsx"}, kSilent));
  ASSERT_TRUE(voice.waitFor("学生：张三"));

  const Result second = run({"set", "班级.xlsx", "试卷分!C4=70"});
  EXPECT_EQ(second.status, 2);
  EXPECT_TRUE(contains(second.err, "工作簿正被另一个程序使用（另一个 Tallowin 命令，使用者 " + userName() + "，电脑 " +
                                       hostName() + "，"))
      << second.err;
  EXPECT_TRUE(contains(second.out, "正被另一个程序使用")) << second.out;  // told while it waited
  EXPECT_EQ(run({"get", "班级.xlsx", "试卷分!B3"}).out, "张三\n");

  ASSERT_TRUE(voice.type("85\r"));
  ASSERT_TRUE(voice.waitFor("张三：85"));
  ASSERT_TRUE(voice.type("\x1b"));
  ASSERT_TRUE(voice.waitFor("工作簿已保存"));
  EXPECT_EQ(voice.exitStatus(), 0);
  EXPECT_EQ(marks(), "85\n\n");
  EXPECT_FALSE(fs::exists(lockFile()));
  EXPECT_EQ(run({"set", "班级.xlsx", "试卷分!C4=70"}).status, 0);
  EXPECT_EQ(marks(), "85\n70\n");
}

// The test holds the lock as another command would.
TEST_F(SaveSafety, EveryCommandThatChangesTheWorkbookTakesTheLock) {
  const tallowin::files::WorkbookLock held = tallowin::files::WorkbookLock::take((dir / "班级.xlsx").string());
  std::ofstream(dir / "成绩.csv") << "姓名,期中\n张三,90\n";
  const std::string before = slurp(dir / "班级.xlsx");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"set", "班级.xlsx", "试卷分!C3=1"},
           {"run", "班级.xlsx", "btnChkScore_Click"},
           {"voice", "班级.xlsx", "--keys", "1\\n"},
           {"import", "班级.xlsx", "--from", "成绩.csv", "--title-row", "1", "--name-col", "姓名", "--mark-col", "期中",
            "--answer", "yes"},
           {"new", "班级.xlsx", "--force"},
       }) {
    const Result result = run(args);
    EXPECT_EQ(result.status, 2) << args[0];
    EXPECT_TRUE(contains(result.err, "工作簿正被另一个程序使用")) << args[0] << ": " << result.err;
  }
  EXPECT_EQ(slurp(dir / "班级.xlsx"), before);
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"get", "班级.xlsx", "试卷分!B3"}, {"inspect", "班级.xlsx", "设置"}, {"print", "班级.xlsx", "试卷分"}}) {
    const Result result = run(args);
    EXPECT_EQ(result.status, 0) << args[0] << ": " << result.err;
    EXPECT_FALSE(contains(result.out, "正被另一个程序使用")) << args[0];  // no waiting
  }
}

TEST_F(SaveSafety, AStaleLockOfACommandThatDiedIsTakenOver) {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);  // a process id that no longer runs
  writeLockFile(",老师," + hostName() + ",01.09.2026 08:00,tallowin:pid=" + std::to_string(child) + ";");
  const Result result = run({"set", "班级.xlsx", "试卷分!C3=95"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_FALSE(contains(result.out, "正被另一个程序使用"));
  EXPECT_EQ(marks(), "95\n\n");
  EXPECT_FALSE(fs::exists(lockFile()));
}

TEST_F(SaveSafety, ALibreOfficeLockIsRespected) {
  const std::string entry = ",王老师,教研室电脑,01.09.2026 08:00,file:///home/wang/.config/libreoffice/4;";
  writeLockFile(entry);
  const std::string before = slurp(dir / "班级.xlsx");
  const Result result = run({"set", "班级.xlsx", "试卷分!C3=95"});
  EXPECT_EQ(result.status, 2);
  EXPECT_TRUE(
      contains(result.err,
               "无法打开“班级.xlsx”进行修改：工作簿正被另一个程序使用（使用者 王老师，电脑 教研室电脑，01.09.2026 "
               "08:00 起）"))
      << result.err;
  EXPECT_EQ(slurp(dir / "班级.xlsx"), before);
  EXPECT_EQ(slurp(lockFile()), entry);
  EXPECT_EQ(run({"get", "班级.xlsx", "试卷分!B3"}).out, "张三\n");
}

// Each output a teacher can name: never the workbook, its backup or a
// special file, and never in a folder that is not there.
TEST_F(SaveSafety, OutputsNeverReplaceTheWorkbook) {
  ASSERT_EQ(mkfifo((dir / "管道.pdf").c_str(), 0644), 0);
  const std::string workbook = slurp(dir / "班级.xlsx");
  const std::string backup = slurp(dir / "班级.xlsx.bak");
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const std::vector<Case> cases = {
      {{"print", "班级.xlsx", "试卷分", "--out", "班级.xlsx"}, "那是工作簿本身"},
      {{"print", "班级.xlsx", "试卷分", "--out", "./班级.xlsx.bak"}, "那是工作簿的备份"},
      {{"print", "班级.xlsx", "试卷分", "--out", "管道.pdf"}, "这不是一个普通文件"},
      {{"print", "班级.xlsx", "试卷分", "--out", "没有/报表.pdf"}, "文件夹不存在"},
      {{"print", "班级.xlsx", "试卷分", "--print-to", "pdf:没有"}, "文件夹不存在"},
      {{"run", "班级.xlsx", "btnChkScore_Click", "--no-save", "--transcript", "班级.xlsx"}, "那是工作簿本身"},
      {{"run", "班级.xlsx", "btnChkScore_Click", "--no-save", "--transcript", "管道.pdf"}, "这不是一个普通文件"},
      {{"run", "班级.xlsx", "clsPrintReport.PrintSJF", "--answer", "no", "--answer", "yes", "--print-to", "没有"},
       "文件夹不存在"},
  };
  for (const Case& c : cases) {
    const Result result = run(c.args);
    EXPECT_EQ(result.status, 2) << c.args.back() << ": " << result.err;
    EXPECT_TRUE(contains(result.err, c.says)) << c.args.back() << ": " << result.err;
  }
  EXPECT_EQ(slurp(dir / "班级.xlsx"), workbook);
  EXPECT_EQ(slurp(dir / "班级.xlsx.bak"), backup);
  EXPECT_EQ(fs::status(dir / "管道.pdf").type(), fs::file_type::fifo);
  EXPECT_FALSE(fs::exists(dir / "没有"));
}

TEST_F(SaveSafety, ATranscriptReplacesItsOldFileWholeAndLeavesNothingBeside) {
  std::ofstream(dir / "记录.jsonl") << "上一次的记录\n";
  const Result result =
      run({"run", "班级.xlsx", "btnClearData_Click", "--answer", "cancel", "--transcript", "记录.jsonl"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(contains(slurp(dir / "记录.jsonl"), "\"answer\":2")) << slurp(dir / "记录.jsonl");
  EXPECT_FALSE(contains(slurp(dir / "记录.jsonl"), "上一次的记录"));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"stderr.txt", "stdout.txt", "班级.xlsx", "班级.xlsx.bak", "记录.jsonl"}));
}

// A workbook reached through a link (a shortcut into a shared folder) is
// saved into the file the link points to; the link stays.
TEST_F(SaveSafety, ALinkedWorkbookIsSavedWhereTheLinkPoints) {
  fs::create_directory(dir / "共享");
  fs::rename(dir / "班级.xlsx", dir / "共享" / "班级.xlsx");
  fs::remove(dir / "班级.xlsx.bak");
  fs::create_symlink("共享/班级.xlsx", dir / "班级.xlsx");
  const Result result = run({"set", "班级.xlsx", "试卷分!C3=95"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(fs::is_symlink(dir / "班级.xlsx"));
  EXPECT_EQ(marks("共享/班级.xlsx"), "95\n\n");
  EXPECT_TRUE(fs::exists(dir / "共享" / "班级.xlsx.bak"));
  EXPECT_FALSE(fs::exists(dir / "班级.xlsx.bak"));
  EXPECT_FALSE(fs::exists(dir / "共享" / ".~lock.班级.xlsx#"));
}

// A pipe where a workbook or a source should be is refused at once, never
// waited on.
TEST_F(SaveSafety, APipeIsRefusedAtOnce) {
  ASSERT_EQ(mkfifo((dir / "管道.xlsx").c_str(), 0644), 0);
  ASSERT_EQ(mkfifo((dir / "管道.csv").c_str(), 0644), 0);
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"get", "管道.xlsx", "试卷分!B3"},
           {"inspect", "管道.xlsx"},
           {"print", "管道.xlsx", "试卷分"},
           {"set", "管道.xlsx", "试卷分!C3=1"},
           {"run", "管道.xlsx", "btnChkScore_Click"},
           {"voice", "管道.xlsx", "--keys", "1\\n"},
           {"new", "管道.xlsx", "--force"},
           {"import", "班级.xlsx", "--from", "管道.csv", "--title-row", "1", "--name-col", "姓名", "--mark-col",
            "期中"},
       }) {
    const Result result = run(args);
    EXPECT_EQ(result.status, 2) << args[0] << ": " << result.err;
    EXPECT_TRUE(contains(result.out + result.err, "这不是一个普通文件")) << args[0] << ": " << result.out << result.err;
  }
  EXPECT_EQ(fs::status(dir / "管道.xlsx").type(), fs::file_type::fifo);
}

// Marked read-only, by the file or its folder: refused with the reason,
// even for the administrator, whom the system would let replace it.
TEST_F(SaveSafety, AReadOnlyWorkbookIsNotReplaced) {
  struct Case {
    const char* what;
    fs::path marked;
    fs::perms readOnly;
  };
  for (const Case& c :
       {Case{"the file", dir / "班级.xlsx", fs::perms(0444)}, Case{"the folder", dir, fs::perms(0555)}}) {
    SCOPED_TRACE(c.what);
    const fs::perms before = fs::status(c.marked).permissions();
    const std::string workbook = slurp(dir / "班级.xlsx");
    fs::permissions(c.marked, c.readOnly);
    const Result result = run({"set", "班级.xlsx", "试卷分!C3=95"});
    fs::permissions(c.marked, before);
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(contains(result.err, "无法打开“班级.xlsx”进行修改：")) << result.err;
    EXPECT_TRUE(contains(result.err, "被设为只读") || contains(result.err, "没有写入权限")) << result.err;
    EXPECT_EQ(slurp(dir / "班级.xlsx"), workbook);
  }
}

// While the voice keyboard has the workbook open, another program that
// ignores locks (a backup tool, a sync tool, an editor) touches or rewrites
// the file: a touch changes no marks and the save goes ahead; a real change
// refuses the save of the workbook as it was opened, and the typed marks
// are written again into the changed file, whose change is kept.
TEST_F(SaveSafety, ATouchedWorkbookSavesAndOneReallyChangedIsRefused) {
  fs::copy_file(dir / "班级.xlsx", dir / "另一份.xlsx");
  ASSERT_EQ(run({"set", "另一份.xlsx", "试卷分!C4=60"}).status, 0);
  struct Case {
    const char* what;
    std::function<void()> meanwhile;
    int status;
  };
  const std::vector<Case> cases = {
      {"touched",
       [&] { fs::last_write_time(dir / "班级.xlsx", fs::last_write_time(dir / "班级.xlsx") + std::chrono::hours(1)); },
       0},
      {"rewritten",
       [&] { fs::copy_file(dir / "另一份.xlsx", dir / "班级.xlsx", fs::copy_options::overwrite_existing); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tallowin::clitest::TallowinAtATerminal voice;
    ASSERT_TRUE(voice.start(dir, {"voice", "班级.xlsx"}, kSilent));
    ASSERT_TRUE(voice.waitFor("学生：张三"));
    c.meanwhile();
    const std::string onDisk = slurp(dir / "班级.xlsx");
    ASSERT_TRUE(voice.type("85\r\x1b"));
    if (c.status == 0) {
      EXPECT_TRUE(voice.waitFor("工作簿已保存")) << voice.screen();
      EXPECT_EQ(voice.exitStatus(), 0);
      EXPECT_EQ(marks(), "85\n\n");
    } else {
      EXPECT_TRUE(voice.waitFor("在打开后已被其他程序修改，未保存")) << voice.screen();
      EXPECT_TRUE(voice.waitFor("工作簿已保存")) << voice.screen();
      EXPECT_EQ(voice.exitStatus(), 0);
      EXPECT_NE(slurp(dir / "班级.xlsx"), onDisk);
      EXPECT_EQ(marks(), "85\n60\n");  // the mark typed, and the other program's
    }
    EXPECT_FALSE(fs::exists(lockFile()));
  }
}

// The system's reason for a failure reaches the teacher in Chinese, never
// in its own English; here a print folder under a file, which cannot be.
TEST_F(SaveSafety, APrintFolderThatCannotBeMadeIsExplainedInChinese) {
  std::ofstream(dir / "文件") << "不是文件夹";
  std::ofstream(dir / "settings.conf") << "PrintTarget = pdf:" << (dir / "文件" / "打印").string() << "\n";
  const Result result = tallowin::clitest::runTallowin(
      dir, {"run", "班级.xlsx", "clsPrintReport.PrintSJF", "--answer", "no", "--answer", "yes"},
      {"TALLOWIN_SOUND=off", "TALLOWIN_SETTINGS=" + (dir / "settings.conf").string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(contains(result.err, "无法建立打印文件夹“" + (dir / "文件" / "打印").string() + "”：文件夹不存在"))
      << result.err;
}

}  // namespace
