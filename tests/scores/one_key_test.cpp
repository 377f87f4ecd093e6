// One-key analysis: one confirmation, then the check, the converted and
// standard scores, the ranks, the overall statistics and the growth chart,
// each skipped when it fails, with the screen updating again at the end.
#include <gtest/gtest.h>

#include "frame/MacroTable.h"
#include "scores/Commands.h"
#include "scores/clsOneKey.h"
#include "scores/score_workbook.h"
#include "support/host_errors.h"

namespace tallowin::scores {
namespace {

using fixture::mark;
using fixture::note;
using fixture::ScoreWorkbook;
using host::ScriptedAnswer;
using host::Variant;

const std::string kConfirmation =
    "一键分析的功能 = 分数校验 + 计算折算分 + 计算标准分 + 整体统计分析 + 学科名次 + 学生成长图。\r\n"
    "你确定要执行这六项功能吗？";

// Two tests; the second, out of 150 on a scale of 100, is the current one,
// with the worked class of four: converted 40, 46.7, 53.3, 60; standard
// −1.3, −0.4, 0.4, 1.3; ranks 4, 3, 2, 1.
void fillClass(ScoreWorkbook& w) {
  w.addStudents(4);
  w.addTest({.name = "期中", .fullMark = 100});
  w.addTest({.name = "期末", .fullMark = 150, .convertedFull = 100, .ratio = 0.6667});
  w.setMarks(1, {mark(50), mark(60), mark(70), mark(80)});
  w.setMarks(2, {mark(60), mark(70), mark(80), mark(90)});
}

void expectScoreSteps(ScoreWorkbook& w) {
  EXPECT_EQ(w.at("折算分", "D3"), Variant(40.0));  // 60 × 0.6667 = 40.002
  EXPECT_EQ(w.at("折算分", "D4"), Variant(46.7));  // 46.669
  EXPECT_EQ(w.at("折算分", "D6"), Variant(60.0));  // 60.003
  EXPECT_EQ(w.at("标准分", "D3"), Variant(-1.3));
  EXPECT_EQ(w.at("标准分", "D6"), Variant(1.3));
  EXPECT_EQ(w.at("学科名次", "E2"), Variant("期末"));
  EXPECT_EQ(w.at("学科名次", "F3"), Variant(4.0));
  EXPECT_EQ(w.at("学科名次", "F6"), Variant(1.0));
}

void expectAnalysisSteps(ScoreWorkbook& w) {
  EXPECT_EQ(w.at("整体统计", "D3"), Variant(4.0));   // four scores of at least 0
  EXPECT_EQ(w.at("整体统计", "D5"), Variant(90.0));  // the highest
  EXPECT_EQ(w.book.Names().RefersToR1C1("成绩"), "=OFFSET(学生,,2,,2)");
}

TEST(OneKey, AsksOnceAndRunsNothingOnNo) {
  ScoreWorkbook w;
  fillClass(w);
  w.setMarks(2, {mark(200)});  // the check would complain
  w.prompts->add(ScriptedAnswer::pressing(host::vbNo));

  clsOneKey().OneKey();

  const auto& transcript = w.prompts->transcript();
  ASSERT_EQ(transcript.size(), 1u);
  EXPECT_EQ(transcript[0].prompt, kConfirmation);
  EXPECT_EQ(transcript[0].flags, host::vbYesNo);
  EXPECT_EQ(transcript[0].title, "Tallowin");
  for (const char* cell : {"D3", "D6"}) {
    EXPECT_EQ(w.at("折算分", cell), Variant()) << cell;
    EXPECT_EQ(w.at("标准分", cell), Variant()) << cell;
    EXPECT_EQ(w.at("整体统计", cell), Variant()) << cell;
  }
  EXPECT_EQ(w.at("学科名次", "F3"), Variant());
  EXPECT_TRUE(w.app.ScreenUpdating());
}

TEST(OneKey, OnYesRunsTheWholeChainForTheCurrentTest) {
  ScoreWorkbook w;
  fillClass(w);
  w.prompts->add(ScriptedAnswer::pressing(host::vbYes));

  clsOneKey().OneKey();

  EXPECT_EQ(w.prompts->transcript().size(), 1u);  // a clean column: the check says nothing
  expectScoreSteps(w);
  expectAnalysisSteps(w);
  EXPECT_EQ(w.at("折算分", "C3"), Variant());  // test 1 is not the current test
  EXPECT_TRUE(w.app.ScreenUpdating());
}

TEST(OneKey, TheChecksBoxesShowOnAnUpdatingScreenAndTheChainGoesOn) {
  ScoreWorkbook w;
  fillClass(w);
  w.setMarks(2, {mark(60), mark(160), mark(80), mark(90)});  // 160 is above the full mark of 150
  w.prompts->add(ScriptedAnswer::pressing(host::vbYes));
  w.prompts->add(ScriptedAnswer::pressing(host::vbOK));
  w.prompts->add(ScriptedAnswer::pressing(host::vbOK));

  clsOneKey().OneKey();

  const auto& seen = w.watch->seen;
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1].prompt, "此单元格的数值超过了你设定的有效范围，请校对。");
  EXPECT_EQ(seen[1].sheet, "试卷分");
  EXPECT_EQ(seen[1].cell, "D4");
  EXPECT_EQ(seen[2].prompt, "校验完毕，但部分单元格存在有问题。");
  for (const fixture::SeenBox& box : seen) EXPECT_TRUE(box.screenUpdating) << box.prompt;

  // The mark above the full mark is converted, standardised and ranked all
  // the same: m = 97.5, DEVSQ = 5675, s = √1418.75 = 37.666.
  EXPECT_EQ(w.at("折算分", "D4"), Variant(106.7));  // 160 × 0.6667 = 106.672
  EXPECT_EQ(w.at("标准分", "D4"), Variant(1.7));    // 62.5 / 37.666 = 1.659
  EXPECT_EQ(w.at("标准分", "D3"), Variant(-1.0));   // −37.5 / 37.666 = −0.996
  EXPECT_EQ(w.at("学科名次", "F4"), Variant(1.0));
  EXPECT_EQ(w.at("整体统计", "D5"), Variant(160.0));
  EXPECT_TRUE(w.app.ScreenUpdating());
}

// One command fails; the others still run, no message is shown and the
// screen updates again.
struct FailingStep {
  const char* what;
  std::string_view sheet;  // the sheet the failing command writes, locked against it
};

// Protected with a password the add-in does not know, every cell locked.
void lockWithAForeignPassword(ScoreWorkbook& w, std::string_view sheet) {
  if (sheet == "整体统计") layout::unprotectOverallStatistics(w.book);
  if (sheet == "成长图") layout::unprotectGrowthChart(w.book);
  host::Worksheet& s = w.sheet(sheet);
  s.Cells().Locked(true);
  s.Protect({.Password = "别人的密码"});
}

class OneKeyWithAFailingStep : public ::testing::TestWithParam<FailingStep> {};

TEST_P(OneKeyWithAFailingStep, SkipsItWithoutAWord) {
  const FailingStep& step = GetParam();
  ScoreWorkbook w;
  fillClass(w);
  lockWithAForeignPassword(w, step.sheet);
  w.prompts->add(ScriptedAnswer::pressing(host::vbYes));

  clsOneKey().OneKey();

  EXPECT_EQ(w.prompts->transcript().size(), 1u) << step.what;
  EXPECT_TRUE(w.app.ScreenUpdating()) << step.what;
  const std::vector<std::pair<std::string_view, const char*>> written{
      {"折算分", "D3"}, {"标准分", "D3"}, {"学科名次", "F3"}, {"整体统计", "D3"}};
  for (const auto& [sheet, cell] : written)
    EXPECT_EQ(w.at(sheet, cell).isEmpty(), sheet == step.sheet) << step.what << ": " << sheet << "!" << cell;
  // The workbook's own definition stays when the growth chart step fails.
  EXPECT_EQ(w.book.Names().RefersToR1C1("成绩"), step.sheet == "成长图" ? "=OFFSET(学生,,2,,1)" : "=OFFSET(学生,,2,,2)")
      << step.what;
}

INSTANTIATE_TEST_SUITE_P(Steps, OneKeyWithAFailingStep,
                         ::testing::Values(FailingStep{"converted scores", "折算分"},
                                           FailingStep{"standard scores", "标准分"},
                                           FailingStep{"subject ranks", "学科名次"},
                                           FailingStep{"overall statistics", "整体统计"},
                                           FailingStep{"growth chart, the last step", "成长图"}));

TEST(OneKey, AnAbsenceNoteIsSkippedByTheScoreSteps) {
  ScoreWorkbook w;
  fillClass(w);
  w.setMarks(2, {mark(60), note("缺考"), mark(80), mark(90)});
  for (int i = 0; i < 4; ++i) w.prompts->add(ScriptedAnswer::pressing(i == 0 ? host::vbYes : host::vbOK));

  clsOneKey().OneKey();

  EXPECT_EQ(w.prompts->transcript().size(), 4u);  // the note twice, then the summary
  EXPECT_EQ(w.at("折算分", "D3"), Variant(40.0));
  EXPECT_EQ(w.at("折算分", "D4"), Variant());      // the note has no converted score
  EXPECT_EQ(w.at("折算分", "D5"), Variant(53.3));  // 80 × 0.6667, the students below still get theirs
  EXPECT_FALSE(w.at("标准分", "D3").isEmpty());
  EXPECT_EQ(w.at("标准分", "D4"), Variant());
  // N = 3 without the note, m = 76.67 and s = 12.47 over 60, 80 and 90
  // (counting the note, s would be 10.80 and 90 would score 1.2).
  EXPECT_EQ(w.at("标准分", "D5"), Variant(0.3));
  EXPECT_EQ(w.at("标准分", "D6"), Variant(1.1));
  EXPECT_EQ(w.at("学科名次", "F4"), Variant(engine::ErrorCode::Value));
  EXPECT_EQ(w.at("学科名次", "F6"), Variant(1.0));
  EXPECT_EQ(w.at("整体统计", "D3"), Variant(3.0));
  EXPECT_TRUE(w.app.ScreenUpdating());
}

TEST(OneKey, ACurrentTestThatNamesNoTestTouchesNoStudentColumn) {
  ScoreWorkbook w;
  fillClass(w);
  w.setCurrentTest(0);
  w.prompts->add(ScriptedAnswer::pressing(host::vbYes));

  clsOneKey().OneKey();

  for (std::string_view sheet : {"折算分", "标准分", "学科名次"}) {
    EXPECT_EQ(w.at(sheet, "A3"), Variant(1.0)) << sheet;
    EXPECT_EQ(w.at(sheet, "B3"), Variant("学生1")) << sheet;
  }
  EXPECT_EQ(w.at("学科名次", "B2"), Variant("姓名"));
  EXPECT_TRUE(w.app.ScreenUpdating());
}

// The growth chart step protects its sheet as the host-version marker says.
struct MarkerCase {
  const char* hostVersion;
  bool allowFormattingColumns;
};

class OneKeyUnderEachMarker : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(OneKeyUnderEachMarker, LeavesTheGrowthChartProtectedForItsHost) {
  host::Settings settings;
  settings.readText(std::string("HostVersion = ") + GetParam().hostVersion, "test");
  ScoreWorkbook w(settings);
  fillClass(w);
  w.prompts->add(ScriptedAnswer::pressing(host::vbYes));

  clsOneKey().OneKey();

  expectScoreSteps(w);
  expectAnalysisSteps(w);
  const host::SheetProtection& p = w.growth().protection();
  EXPECT_TRUE(p.drawingObjects);
  EXPECT_EQ(p.allowFormattingColumns, GetParam().allowFormattingColumns);
  EXPECT_TRUE(w.app.ScreenUpdating());
}

INSTANTIATE_TEST_SUITE_P(Markers, OneKeyUnderEachMarker,
                         ::testing::Values(MarkerCase{"11.0", true}, MarkerCase{"9.0", false}));

TEST(ScoreCommands, AreRegisteredByClassAndMethod) {
  frame::Registry registry;
  registerCommands(registry);
  const std::vector<std::pair<std::string, std::string>> expected{{"clsCalculate", "BZF"},
                                                                  {"clsCalculate", "ZSF"},
                                                                  {"clsChkScore", "ChkScore"},
                                                                  {"clsOneKey", "OneKey"},
                                                                  {"clsOrder", "Order"}};
  EXPECT_EQ(registry.entries(), expected);

  // The menu's macros for the score commands find them.
  for (std::string_view onAction : {"btnChkScore_Click", "btnZSF_Click", "btnBZF_Click", "cmdSort_Click"}) {
    const frame::Macro* macro = frame::findMacro(onAction);
    ASSERT_NE(macro, nullptr) << onAction;
    EXPECT_TRUE(registry.has(macro->className, macro->method)) << onAction;
  }

  ScoreWorkbook w;
  fillClass(w);
  registry.call("Tallowin.clsCalculate", "ZSF");
  EXPECT_EQ(w.at("折算分", "D3"), Variant(40.0));
}

}  // namespace
}  // namespace tallowin::scores
