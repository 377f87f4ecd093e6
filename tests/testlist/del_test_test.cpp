// Deleting a test by its number, on a class workbook with three tests.
#include <gtest/gtest.h>

#include "host/UserActions.h"
#include "support/host_errors.h"
#include "testlist/clsAddTest.h"
#include "testlist/test_list_workbook.h"

namespace tallowin::testlist {
namespace {

using namespace fixture;
using host::ScriptedAnswer;
using host::Variant;

constexpr const char* kWhichTest = "要删除哪次考试：";
constexpr const char* kWhichTestTitle = "输入考试次数";
constexpr const char* kDeleted = "删除成功。如果是您的误删，请立即关闭Excel程序，且不要保存。";

std::string confirmation(const std::string& name) { return "你确实要删除【" + name + "】考试吗？"; }

// Runs DelTest with the answer typed into the input box, then Yes and OK.
void deleteAnswering(TestListWorkbook& wb, const std::string& answer) {
  wb.prompts->add(ScriptedAnswer::typing(answer));
  wb.prompts->add(ScriptedAnswer::pressing(host::vbYes));
  wb.prompts->add(ScriptedAnswer::pressing(host::vbOK));
  clsAddTest().DelTest();
}

// The three tests are all where the fixture put them.
void expectThreeTestsUntouched(TestListWorkbook& wb) {
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE("test " + std::to_string(k));
    EXPECT_EQ(wb.settings().Cells(10 + k, 1).Value(), Variant(static_cast<double>(k)));
    EXPECT_EQ(wb.settings().Cells(10 + k, 2).Value(), Variant(testName(k)));
    for (host::Worksheet* sheet : {&wb.raw(), &wb.converted(), &wb.standard(), &wb.stats()})
      EXPECT_EQ(sheet->Cells(2, k + 2).Value(), Variant(testName(k))) << sheet->Name();
    EXPECT_EQ(wb.raw().Cells(3, k + 2).Value(), Variant(rawMark(k, 3)));
    EXPECT_EQ(wb.ranks().Cells(2, 2 * k + 1).Value(), Variant(testName(k)));
    EXPECT_EQ(wb.ranks().Cells(3, 2 * k + 1).Value(), Variant(rankMark(k, 3)));
  }
  EXPECT_EQ(wb.settings().Range("D2").Value(), Variant(3.0));
  EXPECT_EQ(wb.settings().Range("A16").Value(), Variant("说明：每次考试一行"));
  EXPECT_EQ(wb.settings().Shapes()("Drop Down 12").ListFillRange(), "$B$11:$B$13");
  EXPECT_TRUE(wb.settings().ProtectContents());
  EXPECT_TRUE(wb.stats().ProtectContents());
}

TEST(DelTest, DeletingTest2OfThreeMovesTest3UpEverywhere) {
  TestListWorkbook wb;
  wb.raw().Range("E3:E42").Validation().Add({.Type = host::xlValidateDecimal, .Formula1 = "0", .Formula2 = "120"});
  deleteAnswering(wb, "2");

  EXPECT_EQ(wb.prompts->transcript(), (std::vector{inputBox(kWhichTest, kWhichTestTitle, "2"),
                                                   messageBox(confirmation("第2次"), 4, "Tallowin", "yes"),
                                                   messageBox(kDeleted, 0, "删除成功", "ok")}));

  // Settings: row 12 went, the former test 3 is test 2.
  EXPECT_EQ(wb.settings().Range("A11").Value(), Variant(1.0));
  EXPECT_EQ(wb.settings().Range("B11").Value(), Variant("第1次"));
  EXPECT_EQ(wb.settings().Range("A12").Value(), Variant(2.0));
  EXPECT_EQ(wb.settings().Range("B12").Value(), Variant("第3次"));
  EXPECT_TRUE(wb.settings().Range("A13").Value().isEmpty());
  EXPECT_TRUE(wb.settings().Range("B13").Value().isEmpty());
  EXPECT_EQ(wb.settings().Range("A15").Value(), Variant("说明：每次考试一行"));
  EXPECT_TRUE(wb.settings().ProtectContents());
  EXPECT_TRUE(wb.settings().ProtectDrawingObjects());

  // Column D went from the score sheets and the statistics; the former test 3 is in D.
  for (host::Worksheet* sheet : {&wb.raw(), &wb.converted(), &wb.standard(), &wb.stats()}) {
    SCOPED_TRACE(sheet->Name());
    EXPECT_EQ(sheet->Range("C2").Value(), Variant("第1次"));
    EXPECT_EQ(sheet->Range("D2").Value(), Variant("第3次"));
    EXPECT_TRUE(sheet->Range("E2").Value().isEmpty());
  }
  EXPECT_EQ(wb.raw().Range("D3").Value(), Variant(rawMark(3, 3)));
  EXPECT_EQ(wb.converted().Range("D42").Value(), Variant(convertedMark(3, 42)));
  EXPECT_EQ(wb.standard().Range("C3").Value(), Variant(standardMark(1, 3)));
  EXPECT_EQ(wb.stats().Range("D23").Value(), Variant(statistic(3, 23)));
  // The label columns stay as the prepared workbook wrote them.
  EXPECT_EQ(wb.stats().Range("A3").Value(), Variant("基本情况"));
  EXPECT_EQ(wb.stats().Range("B23").Value(), Variant("特低分"));
  EXPECT_EQ(wb.raw().Range("D3").Validation().Formula2(), "120");  // test 3's rule moved with it

  // Subject Rank: columns F and E went; the former test 3 is in E and F.
  EXPECT_EQ(wb.ranks().Range("C2").Value(), Variant("第1次"));
  EXPECT_EQ(wb.ranks().Range("D2").Value(), Variant("名次"));
  EXPECT_EQ(wb.ranks().Range("E2").Value(), Variant("第3次"));
  EXPECT_EQ(wb.ranks().Range("F2").Value(), Variant("名次"));
  EXPECT_TRUE(wb.ranks().Range("G2").Value().isEmpty());
  EXPECT_EQ(wb.ranks().Range("E3").Value(), Variant(rankMark(3, 3)));
  EXPECT_EQ(wb.ranks().Range("F42").Value(), Variant(40.0));

  // The current test was 3, now numbered 2; the drop-down lists the two tests left.
  EXPECT_EQ(wb.settings().Range("D2").Value(), Variant(2.0));
  EXPECT_EQ(wb.settings().Shapes()("Drop Down 12").ListFillRange(), "$B$11:$B$12");
  EXPECT_EQ(&wb.app.ActiveSheet(), &wb.settings());
}

TEST(DelTest, DeletingTheFirstOrTheLastTest) {
  {
    TestListWorkbook wb;
    deleteAnswering(wb, "1");
    EXPECT_EQ(wb.settings().Range("B11").Value(), Variant("第2次"));
    EXPECT_EQ(wb.settings().Range("A12").Value(), Variant(2.0));
    EXPECT_EQ(wb.raw().Range("C2").Value(), Variant("第2次"));
    EXPECT_EQ(wb.ranks().Range("C2").Value(), Variant("第2次"));
    EXPECT_EQ(wb.ranks().Range("C3").Value(), Variant(rankMark(2, 3)));
    EXPECT_EQ(wb.ranks().Range("B2").Value(), Variant("姓名"));
    EXPECT_EQ(wb.stats().Range("B3").Value(), Variant("参考人数"));  // the labels stay
  }
  {
    TestListWorkbook wb;
    deleteAnswering(wb, "3");
    EXPECT_EQ(wb.settings().Range("B12").Value(), Variant("第2次"));
    EXPECT_TRUE(wb.settings().Range("A13").Value().isEmpty());
    EXPECT_TRUE(wb.raw().Range("E2").Value().isEmpty());
    EXPECT_TRUE(wb.ranks().Range("G2").Value().isEmpty());
    EXPECT_EQ(wb.ranks().Range("F2").Value(), Variant("名次"));
    EXPECT_TRUE(wb.stats().Range("E3").Value().isEmpty());
  }
}

TEST(DelTest, WithASingleTestOnlyRefuses) {
  TestListWorkbook wb({.tests = 1});
  wb.prompts->add(ScriptedAnswer::pressing(host::vbOK));
  clsAddTest().DelTest();

  EXPECT_EQ(wb.prompts->transcript(), std::vector{messageBox("只剩一次了，不能再删除了。", 0, "Tallowin", "ok")});
  EXPECT_EQ(wb.settings().Range("B11").Value(), Variant("第1次"));
  EXPECT_EQ(wb.raw().Range("C2").Value(), Variant("第1次"));
  EXPECT_TRUE(wb.settings().ProtectContents());
}

// A test added and not yet confirmed: its row is framed and numbered like a
// test, yet the command refuses as 增加考试 does, and the confirmation still
// confirms the new test afterwards.
TEST(DelTest, WhileATestIsPendingOnlyTellsSo) {
  for (int tests : {1, 3}) {
    SCOPED_TRACE(std::to_string(tests) + " tests");
    TestListWorkbook wb({.tests = tests});
    clsAddTest().AddTest();
    const int pending = 11 + tests;
    wb.prompts->add(ScriptedAnswer::pressing(host::vbOK));
    clsAddTest().DelTest();

    EXPECT_EQ(wb.prompts->transcript(),
              std::vector{messageBox("对不起，您刚才增加的考试还没有确定。", 0, "Tallowin", "ok")});
    EXPECT_EQ(&wb.app.ActiveSheet(), &wb.settings());
    EXPECT_EQ(wb.settings().Range("C2").Value(), Variant(static_cast<double>(pending)));
    EXPECT_TRUE(wb.settings().Control("btnAddTestOK").Visible());
    for (int k = 1; k <= tests; ++k) {
      EXPECT_EQ(wb.settings().Cells(10 + k, 2).Value(), Variant(testName(k)));
      EXPECT_EQ(wb.raw().Cells(2, k + 2).Value(), Variant(testName(k)));
      EXPECT_EQ(wb.ranks().Cells(2, 2 * k + 1).Value(), Variant(testName(k)));
      EXPECT_EQ(wb.stats().Cells(2, k + 2).Value(), Variant(testName(k)));
    }
    EXPECT_EQ(wb.settings().Cells(pending, 1).Value(), Variant(static_cast<double>(tests + 1)));
    EXPECT_TRUE(wb.settings().ProtectContents());
    EXPECT_TRUE(wb.stats().ProtectContents());

    // The teacher completes the row and confirms it: the test is added.
    host::UserActions user(wb.app);
    for (auto [col, text] : {std::pair{2, "新考试"}, {3, "100"}, {4, "100"}})
      user.typeIn(wb.settings(), {pending, col}, text);
    clsAddTest().AddTestOK();
    EXPECT_EQ(wb.settings().Range("D2").Value(), Variant(static_cast<double>(tests + 1)));
    EXPECT_TRUE(wb.settings().Range("C2").Value().isEmpty());
    EXPECT_FALSE(wb.settings().Control("btnAddTestOK").Visible());
    EXPECT_EQ(wb.raw().Cells(2, tests + 3).Value(), Variant("新考试"));
  }
}

TEST(DelTest, TheAnswerIsTheLeadingNumberRoundedHalvesToEven) {
  for (const char* answer : {"2", "2.4", "2abc", "2.5", "1.5", " 2 ", "+2", "2e0"}) {
    SCOPED_TRACE(answer);
    TestListWorkbook wb;
    deleteAnswering(wb, answer);
    ASSERT_EQ(wb.prompts->transcript().size(), 3u);
    EXPECT_EQ(wb.prompts->transcript()[1].prompt, confirmation("第2次"));
    EXPECT_EQ(wb.settings().Range("B12").Value(), Variant("第3次"));
    EXPECT_EQ(wb.raw().Range("D2").Value(), Variant("第3次"));
  }
}

TEST(DelTest, AnAnswerBelowOneEndsSilently) {
  struct Case {
    const char* name;
    ScriptedAnswer answer;
  };
  const std::vector<Case> cases{
      {"0", ScriptedAnswer::typing("0")},
      {"empty", ScriptedAnswer::typing("")},
      {"abc", ScriptedAnswer::typing("abc")},
      {"-1", ScriptedAnswer::typing("-1")},
      {"0.5", ScriptedAnswer::typing("0.5")},  // rounds to 0
      {"cancel", ScriptedAnswer::pressing(host::vbCancel)},
      {"close", ScriptedAnswer::closing()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestListWorkbook wb;
    wb.prompts->add(c.answer);
    clsAddTest().DelTest();
    const std::string returned = c.answer.kind == ScriptedAnswer::Kind::Text ? c.answer.text : "";
    EXPECT_EQ(wb.prompts->transcript(), std::vector{inputBox(kWhichTest, kWhichTestTitle, returned)});
    expectThreeTestsUntouched(wb);
  }
}

TEST(DelTest, ANumberPastTheListIsRefusedAndDeletesNothing) {
  for (const char* answer : {"4", "3.5", "100", "32767", "32768", "40000", "99999999999999999999", "1e999", "-40000"}) {
    SCOPED_TRACE(answer);
    TestListWorkbook wb;
    wb.prompts->add(ScriptedAnswer::typing(answer));
    wb.prompts->add(ScriptedAnswer::pressing(host::vbOK));
    clsAddTest().DelTest();
    EXPECT_EQ(wb.prompts->transcript(), (std::vector{inputBox(kWhichTest, kWhichTestTitle, answer),
                                                     messageBox("你输入的考试次数无效！", 0, "出错啦", "ok")}));
    expectThreeTestsUntouched(wb);
  }
}

TEST(DelTest, AnsweringNoChangesNothing) {
  TestListWorkbook wb;
  wb.prompts->add(ScriptedAnswer::typing("2"));
  wb.prompts->add(ScriptedAnswer::pressing(host::vbNo));
  clsAddTest().DelTest();
  EXPECT_EQ(wb.prompts->transcript(), (std::vector{inputBox(kWhichTest, kWhichTestTitle, "2"),
                                                   messageBox(confirmation("第2次"), 4, "Tallowin", "no")}));
  expectThreeTestsUntouched(wb);
}

TEST(DelTest, TheCurrentTestStillNamesAnExistingTest) {
  struct Case {
    int current;
    int deleted;
    double after;
  };
  const std::vector<Case> cases{
      {3, 2, 2},  // a test before it went: it moves down with its row
      {3, 1, 2},  //
      {1, 2, 1},  // a test after it went: it stays
      {2, 2, 2},  // it went itself: the test that moved into its place
      {1, 1, 1},  //
      {3, 3, 2},  // it was the last and went: the new last test
      {2, 3, 2},  //
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("current " + std::to_string(c.current) + ", deleted " + std::to_string(c.deleted));
    TestListWorkbook wb({.currentTest = c.current});
    deleteAnswering(wb, std::to_string(c.deleted));
    EXPECT_EQ(wb.settings().Range("D2").Value(), Variant(c.after));
    EXPECT_EQ(wb.settings().Shapes()("Drop Down 12").ListFillRange(), "$B$11:$B$12");
    EXPECT_EQ(wb.settings().Shapes()("Drop Down 12").List(), (std::vector<std::string>{
                                                                 c.deleted == 1 ? "第2次" : "第1次",
                                                                 c.deleted == 3 ? "第2次" : "第3次",
                                                             }));
  }
}

TEST(DelTest, AnEmptyCurrentTestIsLeftEmpty) {
  TestListWorkbook wb;
  wb.settings().Unprotect(kSheetPassword);
  wb.settings().Range("D2").ClearContents();
  wb.settings().Protect({.Password = kSheetPassword, .DrawingObjects = true});
  deleteAnswering(wb, "1");
  EXPECT_TRUE(wb.settings().Range("D2").Value().isEmpty());
}

TEST(DelTest, TheStatisticsSheetIsProtectedAgainAsItsMarkerSays) {
  for (const char* marker : {"2k", "2k3"}) {
    SCOPED_TRACE(marker);
    TestListWorkbook wb({.marker = marker});
    deleteAnswering(wb, "2");
    const host::SheetProtection& p = wb.stats().protection();
    const bool allowed = std::string(marker) == "2k3";
    EXPECT_TRUE(p.contents);
    EXPECT_TRUE(p.drawingObjects);
    EXPECT_TRUE(p.scenarios);
    EXPECT_EQ(p.allowFormattingCells, allowed);
    EXPECT_EQ(p.allowFormattingColumns, allowed);
    EXPECT_EQ(p.allowFormattingRows, allowed);
    EXPECT_EQ(p.allowInsertingColumns, allowed);
    EXPECT_FALSE(p.allowDeletingColumns);
    EXPECT_EQ(host::errorNumber([&] { wb.stats().Unprotect("wrong"); }), host::kRefused);
    EXPECT_EQ(host::errorNumber([&] { wb.stats().Unprotect(kSheetPassword); }), 0);
  }
}

TEST(DelTest, AfterADeletionTheNextTestTakesTheFreedRow) {
  TestListWorkbook wb;
  deleteAnswering(wb, "2");
  clsAddTest().AddTest();
  EXPECT_EQ(wb.settings().Range("A13").Value(), Variant(3.0));
  EXPECT_EQ(wb.settings().Range("C2").Value(), Variant(13.0));
}

}  // namespace
}  // namespace tallowin::testlist
