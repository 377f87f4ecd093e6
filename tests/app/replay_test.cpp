// A teacher's work in the window, replayed from scripts by the built
// tallowin-app: every step is a real widget event, every box is recorded.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "files/LockEntry.h"
#include "files/WorkbookLock.h"
#include "tallowin_process.h"

namespace {

namespace fs = std::filesystem;
using tallowin::clitest::ProcessResult;
using tallowin::clitest::slurp;

class Replay : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tallowin-replay-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // The command line, in this process, for preparing and reading workbooks.
  std::string tallowin(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    std::istringstream in;
    const fs::path previous = fs::current_path();
    fs::current_path(dir);
    const int status = tallowin::cli::run(args, out, err, in, false);
    fs::current_path(previous);
    EXPECT_EQ(status, 0) << err.str();
    return out.str();
  }
  std::string get(const std::string& range) { return tallowin({"get", "班级.xlsx", range}); }

  // A class of two with its first test, auto-completed: the marks column
  // has its rule.
  void prepareClass() {
    tallowin({"new", "班级.xlsx"});
    tallowin({"set", "班级.xlsx", "设置!D5=初一（3）班", "设置!F5=语文", "设置!B11=期中", "设置!C11=100",
              "设置!D11=100", "试卷分!A3=1", "试卷分!B3=张三", "试卷分!A4=2", "试卷分!B4=李四"});
    tallowin({"run", "班级.xlsx", "btnInitialize_Click", "--answer", "no"});
  }

  ProcessResult replay(const std::vector<std::string>& lines, const std::string& file = "班级.xlsx",
                       const std::vector<std::string>& moreEnv = {}) {
    std::ofstream script(dir / "script.jsonl", std::ios::binary);
    for (const std::string& line : lines) script << line << "\n";
    script.close();
    std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "TALLOWIN_SOUND=off"};
    env.insert(env.end(), moreEnv.begin(), moreEnv.end());
    return tallowin::clitest::runTallowin(
        dir, {file, "--replay", "script.jsonl", "--shots", "shots", "--transcript", "boxes.jsonl"}, env);
  }
  std::string boxes() { return slurp(dir / "boxes.jsonl"); }
};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(Replay, AMissingFileIsMadeIntoANewClassWorkbookAndTheClassListTypedInChinese) {
  const ProcessResult run = replay({
      R"({"answer": "yes"})",
      R"({"tab": "试卷分"})",
      R"({"cell": "A3"})",
      "{\"type\": \"1\\t张三\\n\"}",
      R"({"cell": "A4"})",
      "{\"type\": \"2\\t欧阳明月\\n\"}",
      R"({"key": "Ctrl+S"})",
      R"({"shot": "class-list"})",
      R"({"close": true})",
  });
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(has(boxes(), R"("prompt":"找不到文件“班级.xlsx”。\n\n要新建一个班级成绩工作簿吗？")")) << boxes();
  EXPECT_EQ(get("试卷分!A3:B4"), "1\t张三\n2\t欧阳明月\n");
  // Start-up ran: the marker is stamped and the window was saved as it stood.
  EXPECT_EQ(get("设置!G2"), "2k3\n");
  EXPECT_TRUE(fs::exists(dir / "shots" / "class-list.png"));
}

TEST_F(Replay, MarksAreTypedDownTheColumnAndSavedWhenClosingSaysYes) {
  prepareClass();
  const ProcessResult run = replay({
      R"({"tab": "试卷分"})",
      R"({"cell": "C3"})",
      "{\"type\": \"85\\n92.5\\n\"}",
      R"({"answer": "yes"})",
      R"({"close": true})",
  });
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(get("试卷分!C3:C4"), "85\n92.5\n");
  EXPECT_TRUE(has(boxes(), R"("prompt":"是否保存对“班级.xlsx”的更改？","title":"Tallowin","flags":51,"answer":6)"))
      << boxes();
}

TEST_F(Replay, ALockedCellIsRefusedWithTheHostsMessageAndTheRunGoesOn) {
  prepareClass();
  const ProcessResult run = replay({
      R"({"tab": "设置"})",
      R"({"cell": "B2"})",
      "{\"type\": \"99\\n\"}",
      R"({"tab": "试卷分"})",
      R"({"cell": "C3"})",
      "{\"type\": \"70\\n\"}",
      R"({"key": "Ctrl+S"})",
      R"({"close": true})",
  });
  EXPECT_EQ(run.status, tallowin::cli::kHostError) << run.err;
  EXPECT_TRUE(has(boxes(), "您试图更改的单元格或图表在受保护的工作表中")) << boxes();
  EXPECT_EQ(get("设置!B2"), "2\n");
  EXPECT_EQ(get("试卷分!C3"), "70\n");
}

TEST_F(Replay, AWarningRuleKeepsTheMarkOnYesAndAStopRuleRefusesTheEntry) {
  prepareClass();
  const ProcessResult run = replay({
      R"({"tab": "试卷分"})",
      R"({"cell": "C3"})",
      R"({"answer": "yes"})",
      "{\"type\": \"150\\n\"}",
      R"({"answer": "no"})",
      "{\"type\": \"160\\n\"}",
      R"({"tab": "成长图"})",
      R"({"cell": "B29"})",
      R"({"answer": "cancel"})",
      "{\"type\": \"不是分数表\\n\"}",
      R"({"key": "Ctrl+S"})",
      R"({"close": true})",
  });
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(get("试卷分!C3:C4"), "150\n\n");
  EXPECT_NE(get("成长图!B29"), "不是分数表\n");
  // The warning twice (kept, then dropped), the stop once.
  const std::string shown = boxes();
  EXPECT_TRUE(has(shown, R"("flags":51,"answer":6)")) << shown;
  EXPECT_TRUE(has(shown, R"("flags":51,"answer":7)")) << shown;
  EXPECT_TRUE(has(shown, R"("flags":21,"answer":2)")) << shown;
}

TEST_F(Replay, HideAsYouEnterHidesEachRowOnceItsMarkIsIn) {
  prepareClass();
  const ProcessResult run = replay({
      R"({"menu": "Tallowin(B)/快速录入成绩/输入一个隐藏一个"})",
      R"({"cell": "C3"})",
      "{\"type\": \"88\\n\"}",
      R"({"shot": "hidden"})",
      "{\"type\": \"77\\n\"}",
      R"({"key": "Ctrl+S"})",
      R"({"close": true})",
  });
  ASSERT_EQ(run.status, 0) << run.err;
  // Enter went on to the next student's row, which is the one shown.
  EXPECT_EQ(get("试卷分!C3:C4"), "88\n77\n");
  const std::string rows = tallowin({"inspect", "班级.xlsx", "试卷分", "--json"});
  EXPECT_TRUE(has(rows, R"("隐藏的行":["3:4"])")) << rows;
}

TEST_F(Replay, TheHighlightedRowFollowsTheActiveCell) {
  prepareClass();
  const ProcessResult run = replay({
      R"({"menu": "Tallowin(B)/快速录入成绩/高亮显示行"})",
      R"({"tab": "试卷分"})",
      R"({"cell": "C4"})",
      R"({"shot": "highlight"})",
      R"({"key": "Ctrl+S"})",
      R"({"close": true})",
  });
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string view = tallowin({"inspect", "班级.xlsx", "试卷分", "--json"});
  EXPECT_TRUE(has(view, R"("选定区域":"4:4,C4","活动单元格":"C4")")) << view;
}

TEST_F(Replay, AMenuCommandAsksItsQuestionsAndTheAnswersAreRecorded) {
  prepareClass();
  const ProcessResult run = replay({
      R"({"answer": "cancel"})",
      R"({"menu": "Tallowin(B)/软件初始化"})",
      R"({"close": true})",
  });
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(has(boxes(), R"("flags":305,"answer":2)")) << boxes();
  EXPECT_EQ(get("试卷分!B3"), "张三\n");  // cancelled: nothing cleared
}

TEST_F(Replay, ADialogWithoutAViewInTheWindowIsClosedAndTheTeacherToldWhereItsWorkIsDone) {
  prepareClass();
  const ProcessResult run = replay({R"({"menu": "Tallowin(B)/快速录入成绩/语音键盘输入..."})", R"({"close": true})"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(has(boxes(), "“语音键盘”对话框在窗口中还不能使用；请在命令行中用 tallowin voice")) << boxes();
}

TEST_F(Replay, CopiedNamesArePastedFromTheActiveCellAndEscForgetsThem) {
  prepareClass();
  const ProcessResult run = replay({
      R"({"tab": "试卷分"})",
      R"({"cell": "B3"})",
      R"({"key": "Shift+Down"})",
      R"({"key": "Ctrl+C"})",
      R"({"cell": "E6"})",
      R"({"key": "Ctrl+V"})",
      R"({"key": "Esc"})",
      R"({"cell": "G6"})",
      R"({"key": "Ctrl+V"})",
      R"({"key": "Ctrl+S"})",
      R"({"close": true})",
  });
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(get("试卷分!E6:E7"), "张三\n李四\n");
  EXPECT_EQ(get("试卷分!G6"), "\n");  // nothing left to paste after Esc: the entry is greyed out
}

TEST_F(Replay, ARenamedRequiredSheetGetsItsNameBack) {
  prepareClass();
  const ProcessResult run = replay({
      R"({"rename": ["折算分", "我的表"]})",
      R"({"tab": "折算分"})",
      R"({"key": "Ctrl+S"})",
      R"({"close": true})",
  });
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string sheets = tallowin({"inspect", "班级.xlsx", "--json"});
  EXPECT_TRUE(has(sheets, R"("活动工作表":"折算分")")) << sheets;
  EXPECT_FALSE(has(sheets, "我的表")) << sheets;
}

TEST_F(Replay, ADeletedRequiredSheetClosesTheWorkbookUnsavedAndTheWindowWithIt) {
  prepareClass();
  const std::string before = slurp(dir / "班级.xlsx");
  const ProcessResult run = replay({
      R"({"tab": "试卷分"})",
      R"({"cell": "C3"})",
      "{\"type\": \"66\\n\"}",
      R"({"answer": "no"})",
      R"({"delete": "标准分"})",
      R"({"tab": "设置"})",
  });
  EXPECT_EQ(run.status, tallowin::cli::kHostError) << run.err;
  EXPECT_TRUE(has(boxes(), R"(要重新打开上次保存的“班级.xlsx”吗？","title":"Tallowin","flags":36,"answer":7)"))
      << boxes();
  EXPECT_TRUE(
      has(boxes(), R"("prompt":"你删除了程序运行所必需的工作表，程序将立即退出。","title":"严重错误","flags":0)"))
      << boxes();
  EXPECT_TRUE(has(run.err, "未保存")) << run.err;
  EXPECT_TRUE(has(run.err, "第 6 行起没有执行")) << run.err;
  EXPECT_FALSE(has(boxes(), "受保护")) << boxes();
  EXPECT_EQ(slurp(dir / "班级.xlsx"), before);
}

TEST_F(Replay, AReopenedWorkbookIsTheOneLastSavedAndTheWorkGoesOnInIt) {
  prepareClass();
  const ProcessResult run = replay({
      R"({"tab": "试卷分"})",
      R"({"cell": "C3"})",
      "{\"type\": \"66\\n\"}",
      R"({"answer": "yes"})",
      R"({"delete": "标准分"})",
      R"({"tab": "试卷分"})",
      R"({"cell": "C4"})",
      "{\"type\": \"77\\n\"}",
      R"({"key": "Ctrl+S"})",
      R"({"close": true})",
  });
  // The deleted sheet's run stays a host error; the script went on to its end.
  EXPECT_EQ(run.status, tallowin::cli::kHostError) << run.err;
  EXPECT_FALSE(has(run.err, "没有执行")) << run.err;
  EXPECT_EQ(get("试卷分!C3:C4"), "\n77\n");
  EXPECT_TRUE(has(tallowin({"inspect", "班级.xlsx", "--json"}), "标准分"));
}

// Ctrl+Z and Ctrl+Y over the teacher's entries, each script ending with a
// save, and what the marks column holds then.
TEST_F(Replay, UndoAndRedoTakeBackAndRedoTheTeachersOwnEntries) {
  struct Case {
    const char* what;
    std::vector<std::string> steps;
    const char* marks;  // 试卷分!B3:C4 once saved
  };
  const std::vector<Case> cases = {
      {"two entries undone newest first, one done again",
       {R"({"cell": "C3"})", "{\"type\": \"85\\n92\\n\"}", R"({"key": "Ctrl+Z"})", R"({"key": "Ctrl+Z"})",
        R"({"key": "Ctrl+Y"})"},
       "张三\t85\n李四\t\n"},
      {"a changed mark goes back to the one before",
       {R"({"cell": "C3"})", "{\"type\": \"60\\n\"}", R"({"cell": "C3"})", "{\"type\": \"61\\n\"}",
        R"({"key": "Ctrl+Z"})"},
       "张三\t60\n李四\t\n"},
      {"a new entry after an undo leaves nothing to redo",
       {R"({"cell": "C3"})", "{\"type\": \"85\\n\"}", R"({"key": "Ctrl+Z"})", R"({"cell": "C4"})",
        "{\"type\": \"70\\n\"}", R"({"key": "Ctrl+Y"})"},
       "张三\t\n李四\t70\n"},
      {"the Delete key is undone",
       {R"({"cell": "B3"})", R"({"key": "Shift+Down"})", R"({"key": "Del"})", R"({"key": "Ctrl+Z"})"},
       "张三\t\n李四\t\n"},
      {"a cut clears at once, its paste and the cut are undone in turn",
       {R"({"cell": "B4"})", R"({"key": "Ctrl+X"})", R"({"cell": "C3"})", R"({"key": "Ctrl+V"})",
        R"({"key": "Ctrl+Z"})"},
       "张三\t\n\t\n"},
      {"a cut is undone", {R"({"cell": "B4"})", R"({"key": "Ctrl+X"})", R"({"key": "Ctrl+Z"})"}, "张三\t\n李四\t\n"},
      {"a menu command clears the list",
       {R"({"cell": "C3"})", "{\"type\": \"85\\n\"}", R"({"menu": "Tallowin(B)/快速录入成绩/高亮显示行"})",
        R"({"tab": "试卷分"})", R"({"key": "Ctrl+Z"})"},
       "张三\t85\n李四\t\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    prepareClass();
    std::vector<std::string> steps = {R"({"tab": "试卷分"})"};
    steps.insert(steps.end(), c.steps.begin(), c.steps.end());
    steps.push_back(R"({"key": "Ctrl+S"})");
    steps.push_back(R"({"close": true})");
    const ProcessResult run = replay(steps);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(get("试卷分!B3:C4"), c.marks);
  }
}

// A replay has no one at the print dialog: the sheet goes where the
// settings send printing, as on the command line.
TEST_F(Replay, FilePrintPrintsTheActiveSheetThroughThePrintModule) {
  prepareClass();
  const ProcessResult run = replay({R"({"tab": "试卷分"})", R"({"menu": "文件(F)/打印(P)..."})", R"({"close": true})"},
                                   "班级.xlsx", {"TALLOWIN_PRINT_TARGET=pdf:纸"});
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<fs::path> pdfs;
  for (const auto& entry : fs::directory_iterator(dir / "纸")) pdfs.push_back(entry.path());
  ASSERT_EQ(pdfs.size(), 1U);
  EXPECT_EQ(pdfs[0].filename().string().rfind("试卷分_", 0), 0U) << pdfs[0];
  const std::string text = tallowin::clitest::runProgram("/usr/bin/pdftotext", dir, {pdfs[0].string(), "-"}).out;
  EXPECT_TRUE(has(text, "张三") && has(text, "李四")) << text;
}

// A workbook open in LibreOffice on another computer is refused, as the
// command line refuses it, after the same wait; its lock stays.
TEST_F(Replay, AWorkbookAnotherProgramHasOpenIsRefusedNamingWhoHasIt) {
  prepareClass();
  const std::string before = slurp(dir / "班级.xlsx");
  const fs::path lock = tallowin::files::lockPathFor((dir / "班级.xlsx").string());
  std::ofstream(lock, std::ios::binary) << tallowin::files::formatLockEntry(
      {"王老师", "wang", "办公室电脑", "26.12.2026 08:00", "LibreOffice"});
  const ProcessResult run = replay({R"({"tab": "试卷分"})", R"({"close": true})"});
  EXPECT_EQ(run.status, tallowin::cli::kUsageError) << run.err;
  EXPECT_TRUE(has(boxes(), "正被另一个程序使用") && has(boxes(), "王老师")) << boxes();
  EXPECT_TRUE(has(run.err, "没有打开班级工作簿")) << run.err;
  EXPECT_TRUE(fs::exists(lock));
  EXPECT_EQ(slurp(dir / "班级.xlsx"), before);
}

}  // namespace
