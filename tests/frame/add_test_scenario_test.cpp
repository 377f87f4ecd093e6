// The steps of adding and confirming a test, written over the host the way
// the add-in's command does them, on the prepared class workbook. The host must
// give each step what the command relies on, and refuse where it would.
#include <gtest/gtest.h>

#include "frame/Convert.h"
#include "frame/SheetProtection.h"
#include "host/Host.h"
#include "host/ScriptedPrompts.h"
#include "host/UserActions.h"
#include "support/class_workbook.h"
#include "support/host_errors.h"

namespace tallowin::host {
namespace {

constexpr const char* kPassword = "=mkpw+358";

class AddingATest : public ::testing::Test {
 protected:
  tallowin::testing::ClassWorkbook w;
  std::shared_ptr<ScriptedPrompts>& prompts = w.prompts;
  Application& app = w.app;
  Workbook& book = w.book;
  Worksheet& settings = w.settings();
  Worksheet& raw = w.raw();
  Worksheet& converted = w.converted();
  Worksheet& standard = w.standard();
  Worksheet& stats = w.stats();

  // Three tests out of 150 and forty students.
  void SetUp() override {
    for (int k = 1; k <= 3; ++k)
      w.writeTestRow(k, {.name = "第" + std::to_string(k) + "次", .fullMark = 150, .convertedFull = 100});
    w.writeClassList(tallowin::testing::numberedStudents(40), {layout::kRawScore});
  }

  // Opens the pending row; as the command's AddTest.
  void addTest() {
    settings.Select();
    if (settings.Control("btnAddTestOK").Visible()) {
      MsgBox("对不起，您刚才增加的考试还没有确定。");
      return;
    }
    app.ScreenUpdating(false);
    settings.Unprotect(kPassword);
    int r = 11;
    while (!settings.Cells(r, 1).Value().isEmpty()) ++r;
    settings.Rows(r).Insert(xlShiftDown);
    settings.Cells(r, 1).Value(r - 10);
    settings.Range(settings.Cells(r, 1), settings.Cells(r, 11)).Select();
    const Range row = app.Selection().range();
    for (auto [edge, weight] : {std::pair{xlEdgeLeft, xlMedium},
                                {xlEdgeTop, xlThin},
                                {xlEdgeBottom, xlMedium},
                                {xlEdgeRight, xlMedium},
                                {xlInsideVertical, xlThin}}) {
      row.Borders(edge).LineStyle(xlContinuous);
      row.Borders(edge).Weight(weight);
      row.Borders(edge).ColorIndex(31);
    }
    settings.Range("C2").Value(r);
    settings.Control("btnAddTestOK").Visible(true);
    settings.Cells(r, 2).Select();
    settings.Protect({.Password = kPassword, .DrawingObjects = true});
    app.ScreenUpdating(true);
  }

  // Confirms it; as the command's AddTestOK, started from the button.
  void addTestOK() {
    Worksheet& sheet = app.ActiveSheet();
    const int r = convert::toInt16(sheet.Range("C2").Value());
    for (int col : {2, 3, 4})
      if (engine::Value v = sheet.Cells(r, col).Value(); v.isEmpty() || v == engine::Value(0.0)) {
        MsgBox("“考试名称”、“分制”和“折算分制”不能为空值或0值。", vbInformation, std::string("警告"));
        return;
      }
    if (!app.IsNumber(sheet.Cells(r, 3).Value()) || !app.IsNumber(sheet.Cells(r, 4).Value())) {
      MsgBox("“分制”或“折算分”不是数值型的，请修改。", vbExclamation, std::string("警告"));
      return;
    }
    app.ScreenUpdating(false);
    settings.Unprotect(kPassword);
    const double full = settings.Cells(r, 3).Value().asNumber();
    settings.Cells(r, 5).Value(convert::roundHalfEven(settings.Cells(r, 4).Value().asNumber() / full, 4));
    const int c = r - 8;
    const std::string name = settings.Cells(r, 2).Value().asText();
    raw.Cells(2, c).Value(name);
    raw.Select();
    const int last = convert::toInt16(settings.Range("B2").Value()) + 2;
    raw.Range(raw.Cells(3, c), raw.Cells(last, c)).Select();
    const Range marks = app.Selection().range();
    marks.Validation().Delete();
    marks.Validation().Add({.Type = xlValidateDecimal,
                            .AlertStyle = xlValidAlertWarning,
                            .Operator = xlBetween,
                            .Formula1 = "0",
                            .Formula2 = convert::numberText(full)});
    marks.Validation().ErrorTitle("成绩无效");
    marks.Validation().ErrorMessage("你输入的成绩，已经超出了你设定的有效范围【0 - " + convert::numberText(full) +
                                    "】。请校正。");
    raw.Cells(3, c).Select();
    converted.Cells(2, c).Value(name);
    standard.Cells(2, c).Value(name);
    stats.Select();
    stats.Columns(c).Insert(xlShiftToRight);
    stats.Cells(2, c).Value(name);
    const int u = stats.UsedRange().RowsCount();
    stats.Range(stats.Range("A2"), stats.Cells(u, c)).Select();
    app.Selection().range().Borders(xlEdgeTop).Weight(xlMedium);
    stats.Cells(3, c).Select();
    settings.Select();
    settings.Shapes()("Drop Down 12").Select();
    app.Selection().shape().ListFillRange("$B$11:$B$" + std::to_string(r));
    settings.Range("D2").Value(r - 10);
    settings.Range("C2").ClearContents();
    settings.Control("btnAddTestOK").Visible(false);
    settings.Protect({.Password = kPassword, .DrawingObjects = true});
    settings.Range("B5").Select();
    app.ScreenUpdating(true);
  }
};

TEST_F(AddingATest, OpensRow14AndConfirmsTest4) {
  addTest();
  EXPECT_EQ(settings.Range("A14").Value(), Variant(4.0));
  EXPECT_EQ(settings.Range("C2").Value(), Variant(14.0));
  EXPECT_TRUE(settings.Control("btnAddTestOK").Visible());
  EXPECT_EQ(app.ActiveCell().Address(false, false), "B14");
  EXPECT_EQ(settings.Range("A14").Borders(xlEdgeLeft).Weight(), xlMedium);
  EXPECT_EQ(settings.Range("B14").Borders(xlEdgeLeft).Weight(), xlThin);  // the inside line
  EXPECT_TRUE(settings.ProtectContents());

  // The teacher types the new row into the unlocked cells of the protected sheet.
  UserActions user(app);
  user.typeIn(settings, {14, 2}, "期末");
  user.typeIn(settings, {14, 3}, "150");
  user.typeIn(settings, {14, 4}, "100");
  addTestOK();

  EXPECT_EQ(settings.Range("E14").Value(), Variant(0.6667));
  EXPECT_EQ(settings.Range("D2").Value(), Variant(4.0));
  EXPECT_EQ(settings.Range("C2").Value(), Variant());
  EXPECT_FALSE(settings.Control("btnAddTestOK").Visible());
  EXPECT_EQ(raw.Range("F2").Value(), Variant("期末"));
  EXPECT_EQ(stats.Range("F2").Value(), Variant("期末"));
  EXPECT_EQ(settings.Shapes()("Drop Down 12").ListFillRange(), "$B$11:$B$14");
  EXPECT_EQ(app.ActiveCell().Address(false, false), "B5");

  // A mark above the full mark draws the rule's warning and may be kept.
  prompts->add(ScriptedAnswer::pressing(vbYes));
  user.typeIn(raw, {5, 6}, "160");
  EXPECT_EQ(raw.Range("F5").Value(), Variant(160.0));
  EXPECT_EQ(prompts->transcript().back().title, "成绩无效");
  EXPECT_NE(prompts->transcript().back().prompt.find("【0 - 150】"), std::string::npos);
}

TEST_F(AddingATest, WhilePendingASecondAddOnlyTellsSo) {
  addTest();
  addTest();
  EXPECT_EQ(prompts->transcript().back().prompt, "对不起，您刚才增加的考试还没有确定。");
  EXPECT_EQ(prompts->transcript().back().title, "Tallowin");
  EXPECT_TRUE(settings.Range("A15").Value().isEmpty());
  EXPECT_EQ(settings.Range("C2").Value(), Variant(14.0));
}

TEST_F(AddingATest, AFullMarkTypedAsTextIsRefusedByTheSecondCheck) {
  addTest();
  UserActions user(app);
  user.typeIn(settings, {14, 2}, "期末");
  user.typeIn(settings, {14, 3}, "'一百五");
  user.typeIn(settings, {14, 4}, "100");
  addTestOK();
  EXPECT_EQ(prompts->transcript().back().prompt, "“分制”或“折算分”不是数值型的，请修改。");
  EXPECT_EQ(prompts->transcript().back().flags, vbExclamation);
  EXPECT_TRUE(settings.Control("btnAddTestOK").Visible());  // still pending
  EXPECT_TRUE(settings.ProtectContents());
}

TEST_F(AddingATest, TheHostRefusesWhatAProtectedSheetForbids) {
  // The statistics sheet of the 2000 host is protected without Allow options.
  stats.Unprotect(kPassword);
  stats.Protect({.Password = kPassword, .DrawingObjects = true});
  EXPECT_EQ(errorNumber([&] { stats.Columns(6).Insert(xlShiftToRight); }), kRefused);
  EXPECT_EQ(errorNumber([&] { settings.Control("btnAddTestOK").Visible(true); }), kRefused);
  EXPECT_EQ(errorNumber([&] { settings.Unprotect("nope"); }), kRefused);
}

}  // namespace
}  // namespace tallowin::host
