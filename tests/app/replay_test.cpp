// A teacher's work in the window, replayed from scripts by the built
// tallowin-app: every step is a real widget event, every box is recorded.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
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
    // Printing goes into 打印 beside the workbook, whatever the user's
    // settings say, unless the test names another place.
    std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "TALLOWIN_SOUND=off"};
    const bool namesPrintTarget = std::any_of(moreEnv.begin(), moreEnv.end(), [](const std::string& setting) {
      return setting.starts_with("TALLOWIN_PRINT_TARGET=");
    });
    if (!namesPrintTarget) env.push_back("TALLOWIN_PRINT_TARGET=pdf:打印");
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

TEST_F(Replay, BothDialogsOpenInTheWindowRatherThanSendingTheTeacherToTheCommandLine) {
  prepareClass();
  for (const char* entry : {"导入成绩...", "快速录入成绩/语音键盘输入..."}) {
    const ProcessResult run = replay(
        {"{\"menu\": \"Tallowin(B)/" + std::string(entry) + "\"}", R"({"shot": "dialog"})", R"({"close": true})"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(has(boxes(), "在窗口中还不能使用")) << boxes();
  }
  EXPECT_TRUE(fs::exists(dir / "shots" / "dialog-frmImportData.png"));
  EXPECT_TRUE(fs::exists(dir / "shots" / "dialog-frmSpeakNum.png"));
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

namespace {

// The growth chart made for a class of three with marks in two tests, their
// converted and standard scores computed, as the menu leaves it.
void prepareGrowthChart(const std::function<std::string(const std::vector<std::string>&)>& tallowin) {
  tallowin({"run", "班级.xlsx", "xlshtset.btnAddTest_Click"});
  tallowin({"set", "班级.xlsx", "设置!B12=期末", "设置!C12=100", "设置!D12=100"});
  tallowin({"control", "班级.xlsx", "btnAddTestOK", "--click"});
  tallowin({"set", "班级.xlsx", "试卷分!A5=3", "试卷分!B5=王五", "试卷分!C3=80", "试卷分!C4=90", "试卷分!C5=70",
            "试卷分!D3=85", "试卷分!D4=60", "试卷分!D5=95"});
  tallowin({"run", "班级.xlsx", "btnZSF_Click", "--answer", "ok"});
  tallowin({"run", "班级.xlsx", "btnChartK_Click", "--answer", "ok"});
}

}  // namespace

TEST_F(Replay, ATestAddedIsConfirmedWithTheButtonAndTheDropDownMakesItTheCurrentTest) {
  prepareClass();
  const ProcessResult run = replay({
      R"({"menu": "Tallowin(B)/增加考试"})",
      "{\"type\": \"期末\\t120\\t100\\n\"}",
      R"({"control": "btnAddTestOK"})",
      R"({"shot": "test-confirmed"})",
      R"({"control": "Drop Down 12", "value": 1})",
      R"({"control": "Drop Down 12", "value": 2})",
      R"({"shot": "test-chosen"})",
      R"({"key": "Ctrl+S"})",
      R"({"close": true})",
  });
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(get("设置!B12:D12"), "期末\t120\t100\n");
  // The button hides once the test is confirmed; the drop-down chose it.
  EXPECT_TRUE(has(tallowin({"inspect", "班级.xlsx"}), "名称：btnAddTestOK\n        Visible：FALSE"));
  EXPECT_EQ(get("设置!D2"), "2\n");
  EXPECT_TRUE(fs::exists(dir / "shots" / "test-chosen.png"));
}

TEST_F(Replay, AControlThatCannotBeOperatedStopsTheScript) {
  prepareClass();
  struct Case {
    std::string step;
    std::string told;
  };
  const Case cases[] = {
      {R"({"control": "btnAddTestOK"})", "现在是隐藏的"},  // no test waits for confirming
      {R"({"control": "Drop Down 12"})", "不是按钮"},
      {R"({"control": "btnOneKey", "value": 1})", "是按钮"},
      {R"({"control": "Drop Down 12", "value": 5})", "列表中没有第 5 项"},
      {R"({"control": "Drop Down 99", "value": 1})", "没有控件“Drop Down 99”"},
      {R"({"pick": "折算分"})", "没有可选的列表"},
  };
  for (const Case& c : cases) {
    const ProcessResult run = replay({c.step, R"({"close": true})"});
    EXPECT_EQ(run.status, tallowin::cli::kUsageError) << c.step;
    EXPECT_TRUE(has(run.err, c.told)) << c.step << "\n" << run.err;
  }
}

// The values of the growth chart's list box and scroll bar, as saved.
std::pair<std::string, std::string> growthControls(const std::string& inspected) {
  auto valueAfter = [&](const std::string& name) {
    const std::size_t at = inspected.find("名称：" + name);
    const std::string label = "Value：";
    const std::size_t value = inspected.find(label, at);
    if (at == std::string::npos || value == std::string::npos) return std::string("?");
    const std::size_t from = value + label.size();
    return inspected.substr(from, inspected.find('\n', from) - from);
  };
  return {valueAfter("List Box 4"), valueAfter("Scroll Bar 1")};
}

TEST_F(Replay, TheGrowthChartIsPagedByTheScrollBarTheListBoxAndA2AndSwitchedInB29) {
  prepareClass();
  prepareGrowthChart([this](const std::vector<std::string>& args) { return tallowin(args); });
  struct Case {
    std::vector<std::string> steps;
    std::string a2;
  };
  // Each moves the other control and A2 with it.
  const Case cases[] = {
      {{R"({"control": "Scroll Bar 1", "value": 2})", R"({"shot": "chart-second"})"}, "2"},
      {{R"({"control": "List Box 4", "value": 3})", R"({"shot": "chart-third"})"}, "3"},
      {{R"({"cell": "A2"})", "{\"type\": \"1\\n\"}"}, "1"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> script{R"({"tab": "成长图"})"};
    script.insert(script.end(), c.steps.begin(), c.steps.end());
    script.insert(script.end(), {R"({"key": "Ctrl+S"})", R"({"close": true})"});
    const ProcessResult run = replay(script);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(get("成长图!A2"), c.a2 + "\n");
    EXPECT_EQ(growthControls(tallowin({"inspect", "班级.xlsx"})), std::pair(c.a2, c.a2));
  }
  // B29's list: 标准分 chosen, the refresh switches the chart to it.
  const ProcessResult run = replay({
      R"({"tab": "成长图"})",
      R"({"cell": "B29"})",
      R"({"pick": "标准分"})",
      R"({"shot": "chart-standard"})",
      R"({"key": "Ctrl+S"})",
      R"({"close": true})",
  });
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(get("成长图!B29"), "标准分\n");
  const std::string chart = tallowin({"inspect", "班级.xlsx"});
  EXPECT_TRUE(has(chart, "MinimumScale：-5\n          MaximumScale：5\n")) << chart;
  for (const char* shot : {"chart-second", "chart-third", "chart-standard"})
    EXPECT_TRUE(fs::exists(dir / "shots" / (std::string(shot) + ".png"))) << shot;
}

TEST_F(Replay, AReportIsPreviewedPageByPageAndPrintedToPdfFromThePreview) {
  prepareClass();
  const ProcessResult run = replay({
      R"({"answer": "no"})",  // not shrunk onto one sheet of A4
      R"({"answer": "no"})",  // not printed at once: it waits on 报表
      R"({"menu": "Tallowin(B)/报表打印/试卷分报表"})",
      R"({"preview": "报表"})",
      R"({"shot": "report"})",
      R"({"dialog": "printPreview", "click": "btnPrint"})",
      R"({"answer": "no"})",
      R"({"close": true})",
  });
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::exists(dir / "shots" / "report-printPreview.png"));
  int pdfs = 0;
  for (const auto& entry : fs::directory_iterator(dir / "打印")) pdfs += entry.path().extension() == ".pdf";
  EXPECT_EQ(pdfs, 1);
  EXPECT_TRUE(has(boxes(), "你需要立即打印出来吗？"));
  // A page that is not there, and a sheet with nothing on it.
  const ProcessResult past = replay({R"({"preview": "成长图"})", R"({"page": 2})", R"({"close": true})"});
  EXPECT_EQ(past.status, tallowin::cli::kUsageError);
  EXPECT_TRUE(has(past.err, "预览只有 1 页，没有第 2 页")) << past.err;
}

TEST_F(Replay, AClassMarksAreTypedOnTheVoiceKeyboardAndJournaledUntilSaved) {
  prepareClass();
  tallowin({"set", "班级.xlsx", "试卷分!A5=3", "试卷分!B5=王五"});
  const fs::path journal = dir / ".~tallowin-voice.班级.xlsx.journal";
  // Typed, then the window closed without saving: the marks wait in the journal.
  const ProcessResult unsaved = replay({
      R"({"menu": "Tallowin(B)/快速录入成绩/语音键盘输入..."})",
      "{\"dialog\": \"frmSpeakNum\", \"type\": \"85\\n9\"}",
      R"({"dialog": "frmSpeakNum", "click": "btnKey0"})",
      R"({"dialog": "frmSpeakNum", "click": "btnEnter"})",
      R"({"shot": "voice"})",
      R"({"answer": "no"})",
      R"({"close": true})",
  });
  ASSERT_EQ(unsaved.status, 0) << unsaved.err;
  EXPECT_TRUE(fs::exists(dir / "shots" / "voice-frmSpeakNum.png"));
  EXPECT_EQ(get("试卷分!C3:C5"), "\n\n\n");
  const std::string kept = slurp(journal);
  EXPECT_TRUE(has(kept, "张三\t85\n") && has(kept, "李四\t90\n")) << kept;

  // Two-digit mode: no Enter needed; to the end of the class, then saved.
  // The marks the first window left are offered as the keyboard opens, and
  // left for later this time.
  const ProcessResult saved = replay({
      R"({"answer": "no"})",
      R"({"menu": "Tallowin(B)/快速录入成绩/语音键盘输入..."})",
      R"({"dialog": "frmSpeakNum", "set": {"chk2Digit": "true"}, "type": "857077"})",
      R"({"dialog": "frmSpeakNum", "click": "btnClose"})",
      R"({"key": "Ctrl+S"})",
      R"({"close": true})",
  });
  ASSERT_EQ(saved.status, 0) << saved.err;
  EXPECT_EQ(get("试卷分!C3:C5"), "85\n70\n77\n");
  // The save holds this window's marks; the journal keeps only what it held
  // before (the first run's, which the command line offers to write again).
  const std::string after = slurp(journal);
  EXPECT_TRUE(has(after, "李四\t90\n")) << after;
  EXPECT_FALSE(has(after, "李四\t70\n")) << after;
}

TEST_F(Replay, MarksAKilledWindowLeftInTheVoiceJournalAreOfferedWhenTheKeyboardOpensAgain) {
  prepareClass();
  tallowin({"set", "班级.xlsx", "试卷分!A5=3", "试卷分!B5=王五"});
  const fs::path journal = dir / ".~tallowin-voice.班级.xlsx.journal";
  // A window that ends without saving leaves the marks where a killed one
  // would: in the journal only.
  const ProcessResult left = replay({
      R"({"menu": "Tallowin(B)/快速录入成绩/语音键盘输入..."})",
      "{\"dialog\": \"frmSpeakNum\", \"type\": \"85\\n90\\n\"}",
      R"({"answer": "no"})",
      R"({"close": true})",
  });
  ASSERT_EQ(left.status, 0) << left.err;
  ASSERT_EQ(get("试卷分!C3:C4"), "\n\n");
  // The next window asks; Yes writes them through the keyboard, which is then
  // where it opened: on the first student, with the teacher's options.
  const ProcessResult offered = replay({
      R"({"answer": "yes"})",
      R"({"menu": "Tallowin(B)/快速录入成绩/语音键盘输入..."})",
      R"({"shot": "offered"})",
      R"({"dialog": "frmSpeakNum", "type": "77\n"})",
      R"({"key": "Ctrl+S"})",
      R"({"close": true})",
  });
  ASSERT_EQ(offered.status, 0) << offered.err;
  EXPECT_TRUE(has(boxes(), "上次用语音键盘输入的 2 个成绩还没有保存进工作簿")) << boxes();
  EXPECT_TRUE(has(boxes(), "已补录 2 个成绩。")) << boxes();
  // 77 went to the first student again: the keyboard was put back.
  EXPECT_EQ(get("试卷分!C3:C5"), "77\n90\n\n");
  // Saved with them: nothing is left to offer.
  EXPECT_FALSE(fs::exists(journal) && has(slurp(journal), "李四\t90")) << slurp(journal);
}

TEST_F(Replay, ASourceIsPreviewedAndImportedThroughTheDialog) {
  prepareClass();
  // The source: another class workbook whose first test holds marks for
  // 张三 and 李四, and a 王五 this class does not have.
  fs::copy_file(dir / "班级.xlsx", dir / "源.xlsx");
  tallowin({"set", "源.xlsx", "试卷分!C3=88", "试卷分!C4=67", "试卷分!A5=3", "试卷分!B5=王五", "试卷分!C5=75"});
  const ProcessResult run = replay({
      R"({"menu": "Tallowin(B)/导入成绩..."})",
      R"({"answer": "源.xlsx"})",
      R"({"dialog": "frmImportData", "click": "btnOpenFile"})",
      R"({"dialog": "frmImportData", "set": {"CmbSheets": "试卷分", "txtTitleRow": "1"}})",
      R"({"dialog": "frmImportData", "set": {"txtTitleRow": "2"}})",
      R"({"dialog": "frmImportData", "set": {"lstName": "姓名", "lstMark": "期中"}})",
      R"({"shot": "import"})",
      R"({"answer": "yes"})",
      R"({"dialog": "frmImportData", "click": "btnImport"})",
      R"({"dialog": "frmImportData", "click": "btnClose"})",
      R"({"key": "Ctrl+S"})",
      R"({"close": true})",
  });
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(get("试卷分!C3:C4"), "88\n67\n");
  EXPECT_TRUE(has(boxes(), "成绩导入完成。")) << boxes();
  EXPECT_TRUE(fs::exists(dir / "shots" / "import-frmImportData.png"));
}
