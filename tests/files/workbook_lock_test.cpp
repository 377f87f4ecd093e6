// The workbook's lock: its file in LibreOffice's form, a second taker that
// waits and gives up naming the holder, and stale locks taken over. The
// computer (who we are, which processes run, the clock of the wait) is the
// test's, so nothing depends on timing.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "files/FileError.h"
#include "files/LockEntry.h"
#include "files/WorkbookLock.h"
#include "sources_test_support.h"

namespace tallowin::files {
namespace {

using testing::readFile;
using testing::TempFolder;
using testing::writeFile;

class TestComputer final : public LockSystem {
 public:
  std::string host = "办公室电脑";
  std::string user = "老师";
  long pid = 4242;
  std::set<long> running;
  std::set<std::string> officeUsers;  // users LibreOffice runs for
  int sleeps = 0;
  std::function<void()> onSleep;

  std::string hostName() override { return host; }
  std::string userName() override { return user; }
  long processId() override { return pid; }
  bool processRuns(long processId) override { return running.count(processId) > 0; }
  bool officeRunsFor(const std::string& name) override { return officeUsers.count(name) > 0; }
  void sleep(std::chrono::milliseconds) override {
    ++sleeps;
    if (onSleep) onSleep();
  }
};

std::string messageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const FileError& error) {
    return error.what();
  }
  return "";
}

bool contains(const std::string& text, std::string_view words) { return text.find(words) != std::string::npos; }

TEST(LockEntry, ReadsAndWritesLibreOfficesLines) {
  struct Case {
    const char* line;  // as LibreOffice 7.4 writes it
    LockEntry entry;
  };
  for (const Case& c : {
           Case{",root,vm,26.12.2026 06:14,file:///home/teacher/.config/libreoffice/4;",
                {"", "root", "vm", "26.12.2026 06:14", "file:///home/teacher/.config/libreoffice/4"}},
           Case{"Li\\, Ming\\;x\\\\y 王,root,vm,26.12.2026 06:17,file:///home/teacher/.config/libreoffice/4;",
                {"Li, Ming;x\\y 王", "root", "vm", "26.12.2026 06:17", "file:///home/teacher/.config/libreoffice/4"}},
           Case{",老师,办公室电脑,01.09.2026 08:00,tallowin:pid=4242;",
                {"", "老师", "办公室电脑", "01.09.2026 08:00", "tallowin:pid=4242"}},
       }) {
    const std::optional<LockEntry> read = parseLockEntry(c.line);
    ASSERT_TRUE(read) << c.line;
    EXPECT_EQ(read->author, c.entry.author);
    EXPECT_EQ(read->user, c.entry.user);
    EXPECT_EQ(read->host, c.entry.host);
    EXPECT_EQ(read->date, c.entry.date);
    EXPECT_EQ(read->program, c.entry.program);
    EXPECT_EQ(formatLockEntry(c.entry), c.line);
  }
  for (const char* garbled : {"", ",root,vm,26.12.2026 06:14,file:///x", ",root,vm,26.12.2026 06:14;",
                              ",root,vm,26.12.2026 06:14,file:///x,more;", "not a lock"})
    EXPECT_FALSE(parseLockEntry(garbled)) << garbled;
}

TEST(LockEntry, KnowsOurProcessAndNamesTheHolder) {
  struct Case {
    const char* program;
    std::optional<long> pid;
  };
  for (const Case& c :
       {Case{"tallowin:pid=4242", 4242L}, Case{"tallowin:pid=", std::nullopt}, Case{"tallowin:pid=42x", std::nullopt},
        Case{"tallowin:pid=-1", std::nullopt}, Case{"file:///home/老师/.config/libreoffice/4", std::nullopt}})
    EXPECT_EQ((LockEntry{"", "", "", "", c.program}.tallowinProcess()), c.pid) << c.program;

  EXPECT_EQ(describeHolder({"王老师", "wang", "教研室", "01.09.2026 08:00", "file:///x"}),
            "使用者 王老师，电脑 教研室，01.09.2026 08:00 起");
  EXPECT_EQ(describeHolder({"", "wang", "教研室", "01.09.2026 08:00", "tallowin:pid=7"}),
            "另一个 Tallowin 命令，使用者 wang，电脑 教研室，01.09.2026 08:00 起");
}

TEST(LockEntry, DatesAsLibreOfficeDoes) {
  const char* previous = std::getenv("TZ");
  const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
  ::setenv("TZ", "UTC0", 1);
  ::tzset();
  EXPECT_EQ(lockDate(1798265640), "26.12.2026 06:14");
  EXPECT_EQ(lockDate(1788246000), "01.09.2026 07:00");
  if (saved)
    ::setenv("TZ", saved->c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

TEST(WorkbookLock, IsAFileBesideTheWorkbookWhileHeld) {
  TempFolder folder;
  const std::string workbook = folder.file("班级.xlsx");
  TestComputer computer;
  EXPECT_EQ(lockPathFor(workbook), folder.file(".~lock.班级.xlsx#"));
  {
    const WorkbookLock lock = WorkbookLock::take(workbook, {}, computer);
    EXPECT_EQ(lock.path(), folder.file(".~lock.班级.xlsx#"));
    const std::optional<LockEntry> entry = parseLockEntry(readFile(lock.path()));
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->author, "");
    EXPECT_EQ(entry->user, "老师");
    EXPECT_EQ(entry->host, "办公室电脑");
    EXPECT_EQ(entry->tallowinProcess(), 4242);
    // "DD.MM.YYYY HH:MM"
    ASSERT_EQ(entry->date.size(), 16U) << entry->date;
    EXPECT_EQ(
        entry->date.substr(2, 1) + entry->date.substr(5, 1) + entry->date.substr(10, 1) + entry->date.substr(13, 1),
        ".. :")
        << entry->date;
    // Readable by others, as LibreOffice makes its own: they read who has the workbook.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(lock.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777U, 0644U & ~mask);
  }
  EXPECT_EQ(folder.names(), std::vector<std::string>{});
  EXPECT_EQ(computer.sleeps, 0);
}

// A second command (here, a second take in this process: flocks of two
// opens of one file exclude each other) waits its patience out, then
// gives up saying who holds the workbook; the holder keeps it.
TEST(WorkbookLock, ASecondTakerWaitsThenGivesUpNamingTheHolder) {
  TempFolder folder;
  const std::string workbook = folder.file("班级.xlsx");
  TestComputer first;
  const WorkbookLock held = WorkbookLock::take(workbook, {}, first);
  const std::string entry = readFile(held.path());

  TestComputer second;
  second.pid = 5151;
  second.running = {4242};
  std::vector<std::string> told;
  LockWait wait;
  wait.patience = std::chrono::milliseconds(3000);
  wait.poll = std::chrono::milliseconds(100);
  wait.waiting = [&](const LockEntry& holder) { told.push_back(describeHolder(holder)); };
  const std::string message = messageOf([&] { WorkbookLock::take(workbook, wait, second); });
  EXPECT_EQ(
      message,
      "无法打开“班级.xlsx”进行修改：工作簿正被另一个程序使用（另一个 Tallowin 命令，使用者 老师，电脑 办公室电脑，" +
          parseLockEntry(entry)->date + " 起）。请等那个程序关闭工作簿后再试；工作簿没有改动。");
  EXPECT_EQ(second.sleeps, 30);
  ASSERT_EQ(told.size(), 1U);
  EXPECT_TRUE(contains(told[0], "使用者 老师")) << told[0];
  EXPECT_EQ(readFile(held.path()), entry);
}

TEST(WorkbookLock, ATakerGetsTheWorkbookWhenTheHolderLetsGoDuringTheWait) {
  TempFolder folder;
  const std::string workbook = folder.file("班级.xlsx");
  TestComputer computer;
  std::optional<WorkbookLock> held = WorkbookLock::take(workbook, {}, computer);
  computer.onSleep = [&] {
    if (computer.sleeps == 3) held.reset();
  };
  const WorkbookLock taken = WorkbookLock::take(workbook, {}, computer);
  EXPECT_EQ(computer.sleeps, 3);
  EXPECT_TRUE(parseLockEntry(readFile(taken.path())));
}

// Lock files another program left, each judged as LibreOffice judges its
// own: a lock of this computer whose holder is gone is taken over at once;
// one of another computer, or whose holder runs, is waited on and kept.
TEST(WorkbookLock, TakesOverOnlyTheLocksWhoseHolderIsGone) {
  struct Case {
    const char* what;
    std::string entry;
    bool takenOver;
    int sleeps;  // of the test's wait: 5 polls
  };
  const std::vector<Case> cases = {
      {"ours, this computer, its process dead", ",老师,办公室电脑,01.09.2026 08:00,tallowin:pid=999;", true, 0},
      // A live process of that id is another program (the id was used
      // again): no command of ours holds the file's flock.
      {"ours, this computer, nobody holds its flock", ",老师,办公室电脑,01.09.2026 08:00,tallowin:pid=77;", true, 0},
      {"ours, another computer", ",老师,教研室电脑,01.09.2026 08:00,tallowin:pid=999;", false, 5},
      {"LibreOffice, this computer, running for its user", ",wang,办公室电脑,01.09.2026 08:00,file:///home/wang;",
       false, 5},
      {"LibreOffice, this computer, not running", ",李老师,办公室电脑,01.09.2026 08:00,file:///home/li;", true, 0},
      {"LibreOffice, another computer", ",李老师,教研室电脑,01.09.2026 08:00,file:///home/li;", false, 5},
      {"not a lock entry, for the whole wait", "", true, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::string workbook = folder.file("班级.xlsx");
    const std::string lockPath = lockPathFor(workbook);
    writeFile(lockPath, c.entry);
    TestComputer computer;
    computer.running = {77};
    computer.officeUsers = {"wang"};
    LockWait wait;
    wait.patience = std::chrono::milliseconds(500);
    wait.poll = std::chrono::milliseconds(100);
    std::optional<WorkbookLock> lock;
    const std::string message = messageOf([&] { lock.emplace(WorkbookLock::take(workbook, wait, computer)); });
    EXPECT_EQ(computer.sleeps, c.sleeps);
    if (c.takenOver) {
      EXPECT_EQ(message, "");
      ASSERT_TRUE(lock);
      EXPECT_EQ(parseLockEntry(readFile(lockPath))->tallowinProcess(), 4242);
    } else {
      EXPECT_TRUE(contains(message, "工作簿正被另一个程序使用")) << message;
      EXPECT_EQ(readFile(lockPath), c.entry);
    }
  }
}

TEST(WorkbookLock, ALockThatCannotBeMadeSaysWhy) {
  TempFolder folder;
  TestComputer computer;
  const std::string message = messageOf([&] { WorkbookLock::take(folder.file("没有/班级.xlsx"), {}, computer); });
  EXPECT_EQ(message, "无法打开“班级.xlsx”进行修改：不能在它的文件夹中建立锁文件（文件夹不存在）。工作簿没有改动。");
}

// The holder removes the lock file only while it is its own: another
// program that (wrongly) took it over keeps its lock.
TEST(WorkbookLock, LeavesAnotherProgramsLockFileAlone) {
  TempFolder folder;
  const std::string workbook = folder.file("班级.xlsx");
  TestComputer computer;
  const std::string theirs = ",wang,教研室电脑,01.09.2026 08:00,file:///home/wang;";
  {
    const WorkbookLock lock = WorkbookLock::take(workbook, {}, computer);
    std::filesystem::remove(lock.path());
    writeFile(lock.path(), theirs);
  }
  EXPECT_EQ(readFile(lockPathFor(workbook)), theirs);
}

}  // namespace
}  // namespace tallowin::files
