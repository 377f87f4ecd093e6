// Adding a test (the pending row) and confirming it, on a class workbook with
// three tests and 40 students.
#include <gtest/gtest.h>

#include "host/UserActions.h"
#include "support/host_errors.h"
#include "testlist/clsAddTest.h"
#include "testlist/test_list_workbook.h"

namespace tallowin::testlist {
namespace {

using namespace fixture;
using host::Variant;

constexpr const char* kStillPending = "对不起，您刚才增加的考试还没有确定。";
constexpr const char* kEmptyOrZero = "“考试名称”、“分制”和“折算分制”不能为空值或0值。";
constexpr const char* kNotNumeric = "“分制”或“折算分”不是数值型的，请修改。";

// Opens the pending row 14 and types the teacher's three cells into it (an
// empty text leaves the cell empty).
void addAndType(TestListWorkbook& wb, const char* name, const char* full, const char* converted) {
  clsAddTest().AddTest();
  host::UserActions user(wb.app);
  int col = 2;
  for (const char* typed : {name, full, converted}) {
    if (*typed) user.typeIn(wb.settings(), {14, col}, typed);
    ++col;
  }
}

struct EdgeExpectation {
  host::XlBordersIndex edge;
  int weight;
};

// The line on each edge of one cell: continuous, of the colour, of the weight.
void expectCellFrame(host::Worksheet& sheet, int row, int col, const std::vector<EdgeExpectation>& edges, int colour) {
  for (const EdgeExpectation& expected : edges) {
    const host::Border border = sheet.Cells(row, col).Borders(expected.edge);
    SCOPED_TRACE(sheet.Cells(row, col).Address(false, false) + " edge " + std::to_string(expected.edge));
    EXPECT_EQ(border.LineStyle(), host::xlContinuous);
    EXPECT_EQ(border.Weight(), expected.weight);
    EXPECT_EQ(border.ColorIndex(), colour);
  }
}

TEST(AddTest, OpensFramedRow14AfterThreeTests) {
  TestListWorkbook wb;
  clsAddTest().AddTest();

  EXPECT_TRUE(wb.prompts->transcript().empty());
  EXPECT_EQ(wb.settings().Range("A14").Value(), Variant(4.0));
  EXPECT_EQ(wb.settings().Range("C2").Value(), Variant(14.0));
  EXPECT_EQ(wb.settings().Range("A17").Value(), Variant("说明：每次考试一行"));  // a whole row went in above it
  EXPECT_TRUE(wb.settings().Range("A16").Value().isEmpty());
  EXPECT_TRUE(wb.settings().Control("btnAddTestOK").Visible());
  EXPECT_EQ(&wb.app.ActiveSheet(), &wb.settings());
  EXPECT_EQ(wb.app.ActiveCell().Address(false, false), "B14");
  EXPECT_TRUE(wb.app.ScreenUpdating());
  EXPECT_TRUE(wb.settings().ProtectContents());
  EXPECT_TRUE(wb.settings().ProtectDrawingObjects());
  EXPECT_EQ(host::errorNumber([&] { wb.settings().Unprotect("wrong"); }), host::kRefused);

  // Medium outer edges but a thin top, thin lines between the cells, colour 31.
  for (int col = 1; col <= 11; ++col)
    expectCellFrame(wb.settings(), 14, col,
                    {{host::xlEdgeLeft, col == 1 ? host::xlMedium : host::xlThin},
                     {host::xlEdgeTop, host::xlThin},
                     {host::xlEdgeBottom, host::xlMedium},
                     {host::xlEdgeRight, col == 11 ? host::xlMedium : host::xlThin}},
                    31);
  EXPECT_EQ(wb.settings().Range("L14").Borders(host::xlEdgeLeft).Weight(), host::xlMedium);  // K14's right edge
  EXPECT_EQ(wb.settings().Range("L14").Borders(host::xlEdgeRight).LineStyle(), host::xlLineStyleNone);
}

TEST(AddTest, WhileATestIsPendingOnlyTellsSo) {
  TestListWorkbook wb;
  clsAddTest().AddTest();
  wb.prompts->add(host::ScriptedAnswer::pressing(host::vbOK));
  clsAddTest().AddTest();

  EXPECT_EQ(wb.prompts->transcript(), std::vector{messageBox(kStillPending, 0, "Tallowin", "ok")});
  EXPECT_TRUE(wb.settings().Range("A15").Value().isEmpty());
  EXPECT_EQ(wb.settings().Range("A17").Value(), Variant("说明：每次考试一行"));
  EXPECT_EQ(wb.settings().Range("C2").Value(), Variant(14.0));
  EXPECT_TRUE(wb.settings().ProtectContents());
}

TEST(AddTestOK, ConfirmsTest4InColumnF) {
  TestListWorkbook wb;
  wb.stats().Unprotect(kSheetPassword);
  wb.stats().Range("H5").Value("备注");  // beside the table: moves right with the inserted column
  wb.protectStatistics();
  addAndType(wb, "期末", "150", "100");
  clsAddTest().AddTestOK();

  EXPECT_TRUE(wb.prompts->transcript().empty());
  EXPECT_EQ(wb.settings().Range("E14").Value(), Variant(0.6667));
  EXPECT_EQ(wb.settings().Range("D2").Value(), Variant(4.0));
  EXPECT_TRUE(wb.settings().Range("C2").Value().isEmpty());
  EXPECT_FALSE(wb.settings().Control("btnAddTestOK").Visible());
  EXPECT_EQ(wb.settings().Shapes()("Drop Down 12").ListFillRange(), "$B$11:$B$14");
  EXPECT_TRUE(wb.settings().ProtectContents());
  EXPECT_TRUE(wb.settings().ProtectDrawingObjects());
  EXPECT_TRUE(wb.app.ScreenUpdating());

  for (host::Worksheet* sheet : {&wb.raw(), &wb.converted(), &wb.standard(), &wb.stats()}) {
    SCOPED_TRACE(sheet->Name());
    EXPECT_EQ(sheet->Range("F2").Value(), Variant("期末"));
    EXPECT_EQ(sheet->Range("E2").Value(), Variant("第3次"));
  }
  // Only the statistics sheet gets a new column; the score sheets' column F was free.
  EXPECT_EQ(wb.stats().Range("I5").Value(), Variant("备注"));
  EXPECT_TRUE(wb.stats().Range("H5").Value().isEmpty());
  EXPECT_EQ(wb.stats().Range("E3").Value(), Variant(statistic(3, 3)));
  // The Subject Rank sheet is left to the rank command.
  EXPECT_TRUE(wb.ranks().Range("I2").Value().isEmpty());
  EXPECT_EQ(wb.ranks().Range("H2").Value(), Variant("名次"));

  // Where each sheet was left: the Settings sheet active at B5, the marks and
  // statistics at the new column's first row.
  EXPECT_EQ(&wb.app.ActiveSheet(), &wb.settings());
  EXPECT_EQ(wb.app.ActiveCell().Address(false, false), "B5");
  EXPECT_EQ(wb.raw().view().activeCell, (engine::CellPos{3, 6}));
  EXPECT_EQ(wb.raw().view().selection, (std::vector{engine::Area::cell({3, 6})}));
  EXPECT_EQ(wb.stats().view().activeCell, (engine::CellPos{3, 6}));
  EXPECT_TRUE(wb.settings().view().selectedShape.empty());
}

TEST(AddTestOK, FramesTheStatisticsTableFromA2ToTheNewColumn) {
  TestListWorkbook wb;
  addAndType(wb, "期末", "150", "100");
  clsAddTest().AddTestOK();

  // Rows 2 to 23 are the sheet's used rows: medium top, bottom and right
  // edges, thin lines elsewhere, colour 14.
  for (int row = 2; row <= 23; ++row)
    for (int col = 1; col <= 6; ++col)
      expectCellFrame(wb.stats(), row, col,
                      {{host::xlEdgeLeft, host::xlThin},
                       {host::xlEdgeTop, row == 2 ? host::xlMedium : host::xlThin},
                       {host::xlEdgeBottom, row == 23 ? host::xlMedium : host::xlThin},
                       {host::xlEdgeRight, col == 6 ? host::xlMedium : host::xlThin}},
                      14);
  EXPECT_EQ(wb.stats().Range("A1").Borders(host::xlEdgeTop).LineStyle(), host::xlLineStyleNone);
  EXPECT_EQ(wb.stats().Range("A24").Borders(host::xlEdgeBottom).LineStyle(), host::xlLineStyleNone);
  EXPECT_EQ(wb.stats().Range("G3").Borders(host::xlEdgeRight).LineStyle(), host::xlLineStyleNone);
}

TEST(AddTestOK, RatioIsRoundedToFourDecimalsHalvesToEven) {
  struct Case {
    const char* full;
    const char* converted;
    double ratio;
  };
  const std::vector<Case> cases{
      {"150", "100", 0.6667},   {"120", "100", 0.8333},
      {"100", "100", 1.0},      {"32", "1", 0.0312},  // 0.03125 exactly: the half goes to the even digit
      {"32", "3", 0.0938},                            // 0.09375 exactly
      {"120.5", "100", 0.8299},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.converted) + " / " + c.full);
    TestListWorkbook wb;
    addAndType(wb, "期末", c.full, c.converted);
    clsAddTest().AddTestOK();
    EXPECT_EQ(wb.settings().Range("E14").Value(), Variant(c.ratio));
  }
}

TEST(AddTestOK, RefusesAnEmptyZeroOrTextCellAndStaysPending) {
  struct Case {
    const char* name;
    const char* full;
    const char* converted;
    const char* message;
    int flags;
  };
  const std::vector<Case> cases{
      {"", "150", "100", kEmptyOrZero, 64},        {"0", "150", "100", kEmptyOrZero, 64},
      {"期末", "", "100", kEmptyOrZero, 64},       {"期末", "0", "100", kEmptyOrZero, 64},
      {"期末", "150", "", kEmptyOrZero, 64},       {"期末", "150", "0", kEmptyOrZero, 64},
      {"", "'一百五", "100", kEmptyOrZero, 64},  // the first check comes first
      {"期末", "'一百五", "100", kNotNumeric, 48}, {"期末", "150", "'一百", kNotNumeric, 48},
      {"期末", "'0", "100", kNotNumeric, 48},  // a text equals no number, not even "0"
      {"期末", "'150", "100", kNotNumeric, 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " | " + c.full + " | " + c.converted);
    TestListWorkbook wb;
    addAndType(wb, c.name, c.full, c.converted);
    wb.prompts->add(host::ScriptedAnswer::pressing(host::vbOK));
    clsAddTest().AddTestOK();

    EXPECT_EQ(wb.prompts->transcript(), std::vector{messageBox(c.message, c.flags, "警告", "ok")});
    EXPECT_TRUE(wb.settings().Control("btnAddTestOK").Visible());
    EXPECT_EQ(wb.settings().Range("C2").Value(), Variant(14.0));
    EXPECT_EQ(wb.settings().Range("D2").Value(), Variant(3.0));
    EXPECT_TRUE(wb.settings().Range("E14").Value().isEmpty());
    EXPECT_TRUE(wb.settings().ProtectContents());
    EXPECT_TRUE(wb.app.ScreenUpdating());
    EXPECT_TRUE(wb.raw().Range("F2").Value().isEmpty());
    EXPECT_EQ(wb.raw().validations().ruleAt({3, 6}), nullptr);
    EXPECT_TRUE(wb.stats().Range("F2").Value().isEmpty());
    EXPECT_EQ(wb.settings().Shapes()("Drop Down 12").ListFillRange(), "$B$11:$B$13");
  }
}

TEST(AddTestOK, ACorrectedRowIsConfirmedOnTheNextClick) {
  TestListWorkbook wb;
  addAndType(wb, "期末", "'一百五", "100");
  wb.prompts->add(host::ScriptedAnswer::pressing(host::vbOK));
  clsAddTest().AddTestOK();
  host::UserActions(wb.app).typeIn(wb.settings(), {14, 3}, "150");
  clsAddTest().AddTestOK();

  EXPECT_EQ(wb.prompts->transcript().size(), 1u);
  EXPECT_EQ(wb.settings().Range("D2").Value(), Variant(4.0));
  EXPECT_FALSE(wb.settings().Control("btnAddTestOK").Visible());
}

TEST(AddTestOK, PutsAWarningRuleOnTheMarksOfTheClassAsItIs) {
  TestListWorkbook wb;
  addAndType(wb, "期末", "150", "100");
  clsAddTest().AddTestOK();

  const host::Validation rule = wb.raw().Range("F3").Validation();
  EXPECT_EQ(rule.Type(), host::xlValidateDecimal);
  EXPECT_EQ(rule.AlertStyle(), host::xlValidAlertWarning);
  EXPECT_EQ(rule.Operator(), host::xlBetween);
  EXPECT_EQ(rule.Formula1(), "0");
  EXPECT_EQ(rule.Formula2(), "150");
  EXPECT_TRUE(rule.IgnoreBlank());
  EXPECT_FALSE(rule.ShowInput());
  EXPECT_TRUE(rule.ShowError());
  EXPECT_EQ(rule.ErrorTitle(), "成绩无效");
  EXPECT_EQ(rule.ErrorMessage(), "你输入的成绩，已经超出了你设定的有效范围【0 - 150】。请校正。");
  EXPECT_EQ(rule.IMEMode(), host::xlIMEModeOff);
  ASSERT_NE(wb.raw().validations().ruleAt({3, 6}), nullptr);
  EXPECT_EQ(wb.raw().validations().ruleAt({3, 6})->areas, (std::vector{engine::Area{3, 6, 42, 6}}));
  EXPECT_EQ(wb.raw().validations().ruleAt({2, 6}), nullptr);
  EXPECT_EQ(wb.raw().validations().ruleAt({43, 6}), nullptr);

  // A student added afterwards (B2 counts 41) is outside the rule.
  host::UserActions user(wb.app);
  user.typeIn(wb.raw(), {43, 2}, "新同学");
  EXPECT_EQ(wb.settings().Range("B2").Value(), Variant(41.0));
  EXPECT_EQ(user.typeIn(wb.raw(), {43, 6}, "160"), host::TypedResult::Stored);
  EXPECT_TRUE(wb.prompts->transcript().empty());

  // A mark above the full mark draws the warning; Yes keeps it, No drops it.
  const std::string warning = "你输入的成绩，已经超出了你设定的有效范围【0 - 150】。请校正。\n\n是否继续？";
  wb.prompts->add(host::ScriptedAnswer::pressing(host::vbYes));
  EXPECT_EQ(user.typeIn(wb.raw(), {5, 6}, "160"), host::TypedResult::Stored);
  EXPECT_EQ(wb.raw().Range("F5").Value(), Variant(160.0));
  wb.prompts->add(host::ScriptedAnswer::pressing(host::vbNo));
  EXPECT_EQ(user.typeIn(wb.raw(), {6, 6}, "151"), host::TypedResult::Declined);
  EXPECT_TRUE(wb.raw().Range("F6").Value().isEmpty());
  EXPECT_EQ(user.typeIn(wb.raw(), {7, 6}, "150"), host::TypedResult::Stored);
  EXPECT_EQ(wb.prompts->transcript(),
            (std::vector{messageBox(warning, 51, "成绩无效", "yes"), messageBox(warning, 51, "成绩无效", "no")}));
}

TEST(AddTestOK, ANewRuleReplacesAnOldOneOnTheColumn) {
  TestListWorkbook wb;
  wb.raw().Range("F3:F50").Validation().Add({.Type = host::xlValidateWholeNumber, .Formula1 = "1", .Formula2 = "5"});
  addAndType(wb, "期末", "120", "100");
  clsAddTest().AddTestOK();

  EXPECT_EQ(wb.raw().Range("F3").Validation().Formula2(), "120");
  EXPECT_EQ(wb.raw().Range("F3").Validation().ErrorMessage(),
            "你输入的成绩，已经超出了你设定的有效范围【0 - 120】。请校正。");
  // Below the class the old rule keeps its cells.
  EXPECT_EQ(wb.raw().Range("F43").Validation().Type(), host::xlValidateWholeNumber);
}

TEST(AddTestOK, TheStatisticsSheetIsProtectedAsItsMarkerSays) {
  for (const char* marker : {"2k", "2k3"}) {
    SCOPED_TRACE(marker);
    TestListWorkbook wb({.marker = marker});
    const host::SheetProtection before = wb.stats().protection();
    addAndType(wb, "期末", "150", "100");
    clsAddTest().AddTestOK();

    EXPECT_EQ(wb.stats().Range("F2").Value(), Variant("期末"));
    EXPECT_EQ(wb.stats().Range("F2").Borders(host::xlEdgeRight).Weight(), host::xlMedium);
    const host::SheetProtection& after = wb.stats().protection();
    EXPECT_TRUE(after.contents);
    EXPECT_TRUE(after.drawingObjects);
    if (std::string(marker) == "2k") {
      EXPECT_FALSE(after.allowInsertingColumns);
      EXPECT_FALSE(after.allowFormattingCells);
    } else {
      EXPECT_EQ(after, before);  // never lifted
    }
    EXPECT_EQ(host::errorNumber([&] { wb.stats().Unprotect("wrong"); }), host::kRefused);
    EXPECT_EQ(host::errorNumber([&] { wb.stats().Unprotect(kSheetPassword); }), 0);
  }
}

TEST(AddTestOK, TheNewColumnNameCellTakesItsNeighboursUnlockedFormat) {
  // The 2k3 marker inserts and writes on the protected sheet: F2 must be
  // writable because E2 is.
  TestListWorkbook wb({.marker = "2k3"});
  addAndType(wb, "期末", "150", "100");
  clsAddTest().AddTestOK();
  EXPECT_FALSE(wb.stats().Range("F2").Locked());
  EXPECT_FALSE(wb.stats().Range("F23").Locked());
}

TEST(AddTestOK, TwoTestsInARowGetColumnsFAndG) {
  TestListWorkbook wb;
  addAndType(wb, "期中二", "100", "100");
  clsAddTest().AddTestOK();
  clsAddTest().AddTest();
  host::UserActions user(wb.app);
  user.typeIn(wb.settings(), {15, 2}, "期末");
  user.typeIn(wb.settings(), {15, 3}, "120");
  user.typeIn(wb.settings(), {15, 4}, "100");
  clsAddTest().AddTestOK();

  EXPECT_EQ(wb.settings().Range("A15").Value(), Variant(5.0));
  EXPECT_EQ(wb.settings().Range("D2").Value(), Variant(5.0));
  EXPECT_EQ(wb.settings().Range("E15").Value(), Variant(0.8333));
  for (host::Worksheet* sheet : {&wb.raw(), &wb.converted(), &wb.standard(), &wb.stats()}) {
    EXPECT_EQ(sheet->Range("F2").Value(), Variant("期中二"));
    EXPECT_EQ(sheet->Range("G2").Value(), Variant("期末"));
  }
  EXPECT_EQ(wb.settings().Shapes()("Drop Down 12").ListFillRange(), "$B$11:$B$15");
  EXPECT_EQ(wb.raw().Range("G3").Validation().Formula2(), "120");
}

TEST(AddTestOK, AFailingStepEndsItAndLeavesWhatWasDone) {
  // A statistics sheet locked with another password cannot be lifted under "2k".
  TestListWorkbook wb({.marker = "2k"});
  wb.stats().Unprotect(kSheetPassword);
  wb.stats().Protect({.Password = "other", .DrawingObjects = true});
  addAndType(wb, "期末", "150", "100");
  EXPECT_EQ(host::errorNumber([] { clsAddTest().AddTestOK(); }), host::kRefused);

  EXPECT_TRUE(wb.prompts->transcript().empty());
  EXPECT_EQ(wb.settings().Range("E14").Value(), Variant(0.6667));
  EXPECT_EQ(wb.raw().Range("F2").Value(), Variant("期末"));
  EXPECT_TRUE(wb.stats().Range("F2").Value().isEmpty());
  EXPECT_FALSE(wb.settings().ProtectContents());
  EXPECT_FALSE(wb.app.ScreenUpdating());
  EXPECT_TRUE(wb.settings().Control("btnAddTestOK").Visible());
}

}  // namespace
}  // namespace tallowin::testlist
