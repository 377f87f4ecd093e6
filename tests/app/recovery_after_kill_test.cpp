// The recovery copy when the window dies: a window in a child process
// types a mark, its recovery clock ticks, and the process is killed with
// SIGKILL; the next start offers the copy, and the workbook's lock the dead
// window left is taken over.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppSession.h"
#include "app/MainWindow.h"
#include "app/RecoveryCopy.h"
#include "app/WindowPrompts.h"
#include "cli/Cli.h"
#include "files/WorkbookLock.h"
#include "tallowin_process.h"

namespace {

namespace fs = std::filesystem;
namespace app = tallowin::app;
using tallowin::clitest::ProcessResult;
using tallowin::clitest::slurp;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The window's side, in the child: opens the workbook, types 85 into the
// first mark and runs the recovery clock's tick, then tells the parent on
// `report` ('k' done, 'x' something failed) and waits to be killed.
[[noreturn]] void windowThatDies(const fs::path& book, int report) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("TALLOWIN_SOUND", "off", 1);
  setenv("TALLOWIN_RECOVERY_INTERVAL", "7", 1);
  char name[] = "tallowin-app";
  char* argv[] = {name, nullptr};
  int argc = 1;
  char said = 'x';
  try {
    QApplication qt(argc, argv);
    auto prompts = std::make_shared<app::WindowPrompts>();
    prompts->setReplaying(true);
    app::AppSession session(prompts);
    app::MainWindow window(session, *prompts);
    if (window.startWith(book.string())) {
      tallowin::host::Worksheet& raw = session.book()->Worksheets("试卷分");
      const bool typed = window.typeEntry(raw, {3, 3}, "85");
      const bool clockRuns = window.recoveryTimer()->isActive() && window.recoveryTimer()->interval() == 7000;
      window.recoveryTick();
      if (typed && clockRuns) said = 'k';
    }
    (void)!write(report, &said, 1);
    for (;;) pause();
  } catch (...) {
    (void)!write(report, &said, 1);
  }
  _exit(1);
}

class RecoveryAfterKill : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tallowin-recovery-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    tallowin({"new", "班级.xlsx"});
    tallowin({"set", "班级.xlsx", "试卷分!A3=1", "试卷分!B3=张三"});
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string tallowin(const std::vector<std::string>& args, int expected = 0) {
    std::ostringstream out, err;
    std::istringstream in;
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    const int status = tallowin::cli::run(args, out, err, in, false);
    fs::current_path(previous);
    EXPECT_EQ(status, expected) << err.str();
    return out.str() + err.str();
  }

  // Starts the dying window; returns its process id once it has typed and
  // written its copy.
  pid_t startWindow() {
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(pipeEnds[0]);
      windowThatDies(dir / "班级.xlsx", pipeEnds[1]);
    }
    close(pipeEnds[1]);
    char said = 0;
    EXPECT_EQ(read(pipeEnds[0], &said, 1), 1);
    close(pipeEnds[0]);
    EXPECT_EQ(said, 'k');
    return child;
  }

  static void kill9(pid_t child) {
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  }

  ProcessResult replay(const std::vector<std::string>& lines) {
    std::ofstream script(dir / "script.jsonl", std::ios::binary);
    for (const std::string& line : lines) script << line << "\n";
    script.close();
    return tallowin::clitest::runTallowin(dir, {"班级.xlsx", "--replay", "script.jsonl", "--transcript", "boxes.jsonl"},
                                          {"QT_QPA_PLATFORM=offscreen", "TALLOWIN_SOUND=off"});
  }
};

TEST_F(RecoveryAfterKill, TheNextStartOffersTheCopyAndYesKeepsTheMarkAsAnUnsavedChange) {
  struct Case {
    const char* answer;
    const char* mark;  // 试卷分!C3 once the restarted window saved
  };
  for (const Case& c : {Case{"yes", "85\n"}, Case{"no", "\n"}}) {
    SCOPED_TRACE(c.answer);
    const fs::path copy = app::recoveryPathFor((dir / "班级.xlsx").string());
    const pid_t window = startWindow();
    // While the window lives it holds the workbook, as the command line does.
    const std::string refused = tallowin({"set", "班级.xlsx", "试卷分!C4=1"}, tallowin::cli::kUsageError);
    EXPECT_TRUE(has(refused, "正被")) << refused;
    kill9(window);
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_TRUE(fs::exists(tallowin::files::lockPathFor((dir / "班级.xlsx").string())));  // left by the dead window
    EXPECT_EQ(tallowin({"get", "班级.xlsx", "试卷分!C3"}), "\n");  // the workbook as it was saved

    const ProcessResult run = replay({
        std::string(R"({"answer": ")") + c.answer + R"("})",
        R"({"answer": "yes"})",  // save on closing, when there is a change
        R"({"close": true})",
    });
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string boxes = slurp(dir / "boxes.jsonl");
    EXPECT_TRUE(has(boxes, "“班级.xlsx”上次没有正常关闭，程序自动保存了一份恢复副本。")) << boxes;
    // Yes: the recovered mark is a change the closing question is about.
    EXPECT_EQ(has(boxes, "是否保存对“班级.xlsx”的更改？"), std::string(c.answer) == "yes") << boxes;
    EXPECT_EQ(tallowin({"get", "班级.xlsx", "试卷分!C3"}), c.mark);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_FALSE(fs::exists(tallowin::files::lockPathFor((dir / "班级.xlsx").string())));
    tallowin({"set", "班级.xlsx", "试卷分!C3="});
  }
}

}  // namespace
