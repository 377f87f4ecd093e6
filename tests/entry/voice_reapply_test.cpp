// The marks the voice keyboard reports as it writes them, and writing such
// marks again into a workbook whose class list may have changed meanwhile.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "entry/VoiceReapply.h"
#include "entry/clsQuickInput.h"
#include "entry/frmSpeakNum.h"
#include "quick_class_workbook.h"

namespace tallowin::entrytest {
namespace {

using entry::TypedMark;
using host::Variant;

class VoiceMarks : public ::testing::Test {
 protected:
  VoiceMarks() { w.settings().Cells(layout::testRow(1), layout::kTestNameCol).Value("期中"); }

  entry::frmSpeakNum& open() {
    entry::clsQuickInput().SpeakNum();
    auto* form = dynamic_cast<entry::frmSpeakNum*>(w.app.forms().find(entry::frmSpeakNum::kName));
    if (!form) throw std::logic_error("frmSpeakNum is not loaded");
    return *form;
  }
  // "\r" is Enter.
  static void type(entry::frmSpeakNum& form, std::string_view keys) {
    for (char key : keys) form.typeKey(key);
  }
  // The form reports into `reported`.
  entry::frmSpeakNum& openWatched() {
    entry::frmSpeakNum& form = open();
    form.onMarkWritten = [this](const TypedMark& mark) { reported.push_back(mark); };
    return form;
  }

  QuickClassWorkbook w;
  std::vector<TypedMark> reported;
};

TEST_F(VoiceMarks, EachMarkWrittenIsReportedAsTyped) {
  entry::frmSpeakNum& form = openWatched();
  type(form, "8a\r\r");  // the text typed, not the number written; Enter alone writes 0
  form.chk2Digit.Value = true;
  type(form, "90");
  EXPECT_EQ(reported, (std::vector<TypedMark>{{"试卷分", 3, 3, "期中", "张三", "8a"},
                                              {"试卷分", 4, 3, "期中", "李四", ""},
                                              {"试卷分", 5, 3, "期中", "王五", "90"}}));
  EXPECT_EQ(w.mark(3), Variant(8.0));
}

TEST_F(VoiceMarks, AMarkNotWrittenIsNotReported) {
  entry::frmSpeakNum& form = openWatched();
  w.raw().Protect();
  type(form, "85\r");
  EXPECT_TRUE(reported.empty());
  w.raw().Unprotect();
  w.raw().Rows(3).Delete();  // 张三 gone while the dialog shows him
  type(form, "\r");
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(form.txtMark.Text, "85");
}

TEST_F(VoiceMarks, NothingIsReportedAfterTheLastStudent) {
  entry::frmSpeakNum& form = openWatched();
  type(form, "1\r2\r3\r4\r");
  EXPECT_EQ(reported.size(), 3U);
}

struct ReapplyCase {
  const char* what;
  std::vector<std::string> names;  // the class list from row 3 when the marks are written again
  TypedMark mark;
  std::vector<Variant> marks;  // C3:C6 afterwards
  int row;                     // where the mark went, or the row it was typed in
  std::string reason;
};

void PrintTo(const ReapplyCase& c, std::ostream* out) { *out << c.what; }

class Reapplying : public VoiceMarks, public ::testing::WithParamInterface<ReapplyCase> {};

const Variant kNone;

TEST_P(Reapplying, WritesAMarkWhereItsStudentIsOrSaysWhyNot) {
  const ReapplyCase& c = GetParam();
  w.raw().Range("B3:B6").ClearContents();
  for (std::size_t i = 0; i < c.names.size(); ++i) w.raw().Cells(3 + static_cast<int>(i), 2).Value(c.names[i]);
  entry::frmSpeakNum& form = open();
  const std::vector<entry::ReappliedMark> outcomes = entry::reapplyMarks(form, {c.mark});
  ASSERT_EQ(outcomes.size(), 1U);
  EXPECT_EQ(outcomes[0].reason, c.reason);
  EXPECT_EQ(outcomes[0].mark.row, c.row);
  EXPECT_EQ((std::vector<Variant>{w.mark(3), w.mark(4), w.mark(5), w.mark(6)}), c.marks);
  EXPECT_TRUE(w.sound->events().empty());  // a mark written again makes no key sounds
}

INSTANTIATE_TEST_SUITE_P(VoiceMarks, Reapplying,
                         ::testing::Values(ReapplyCase{"the same row",
                                                       {"张三", "李四"},
                                                       {"试卷分", 4, 3, "期中", "李四", "85"},
                                                       {kNone, Variant(85.0), kNone, kNone},
                                                       4,
                                                       ""},
                                           ReapplyCase{"read as typed",
                                                       {"张三", "李四"},
                                                       {"试卷分", 3, 3, "期中", "张三", " 92.5a"},
                                                       {Variant(92.5), kNone, kNone, kNone},
                                                       3,
                                                       ""},
                                           ReapplyCase{"a student put in above",
                                                       {"王五", "张三", "李四"},
                                                       {"试卷分", 3, 3, "期中", "张三", "85"},
                                                       {kNone, Variant(85.0), kNone, kNone},
                                                       4,
                                                       ""},
                                           ReapplyCase{"the same row among namesakes",
                                                       {"张三", "李四", "张三"},
                                                       {"试卷分", 5, 3, "期中", "张三", "85"},
                                                       {kNone, kNone, Variant(85.0), kNone},
                                                       5,
                                                       ""},
                                           ReapplyCase{"renamed",
                                                       {"赵六", "李四"},
                                                       {"试卷分", 3, 3, "期中", "张三", "85"},
                                                       {kNone, kNone, kNone, kNone},
                                                       3,
                                                       "名单中已没有这个学生"},
                                           ReapplyCase{"moved among namesakes",
                                                       {"王五", "张三", "李四", "张三"},
                                                       {"试卷分", 3, 3, "期中", "张三", "85"},
                                                       {kNone, kNone, kNone, kNone},
                                                       3,
                                                       "名单中有 2 个同名的学生，不知道是哪一个"},
                                           ReapplyCase{"another test in the column",
                                                       {"张三", "李四"},
                                                       {"试卷分", 3, 3, "月考", "张三", "85"},
                                                       {kNone, kNone, kNone, kNone},
                                                       3,
                                                       "“试卷分”第 C 列已不是考试“月考”"},
                                           ReapplyCase{"the names column",
                                                       {"张三", "李四"},
                                                       {"试卷分", 3, 2, "姓名", "张三", "85"},
                                                       {kNone, kNone, kNone, kNone},
                                                       3,
                                                       "“试卷分”第 B 列已不是考试“姓名”"},
                                           ReapplyCase{"another sheet",
                                                       {"张三", "李四"},
                                                       {"折算分", 3, 3, "期中", "张三", "85"},
                                                       {kNone, kNone, kNone, kNone},
                                                       3,
                                                       "不是“试卷分”工作表的成绩"},
                                           // a line feed would be Enter halfway through the mark
                                           ReapplyCase{"not keys of a keyboard",
                                                       {"张三", "李四"},
                                                       {"试卷分", 3, 3, "期中", "张三", "8\n5"},
                                                       {kNone, kNone, kNone, kNone},
                                                       3,
                                                       "输入的内容不是键盘能打出的成绩"}));

// Marks for the same student are written in order: the later one stands.
TEST_F(VoiceMarks, MarksAreWrittenInTheirOrderAndAFailureStopsNoOther) {
  entry::frmSpeakNum& form = open();
  const std::vector<entry::ReappliedMark> outcomes =
      entry::reapplyMarks(form, {{"试卷分", 3, 3, "期中", "张三", "70"},
                                 {"试卷分", 4, 3, "期中", "赵六", "60"},
                                 {"试卷分", 3, 3, "期中", "张三", "75"},
                                 {"试卷分", 5, 3, "期中", "王五", "80"}});
  ASSERT_EQ(outcomes.size(), 4U);
  EXPECT_TRUE(outcomes[0].written());
  EXPECT_FALSE(outcomes[1].written());
  EXPECT_TRUE(outcomes[2].written());
  EXPECT_TRUE(outcomes[3].written());
  EXPECT_EQ((std::vector<Variant>{w.mark(3), w.mark(4), w.mark(5)}),
            (std::vector<Variant>{Variant(75.0), kNone, Variant(80.0)}));
}

// A mark the keyboard cannot write is not written again either: it comes
// back with the dialog's reason.
TEST_F(VoiceMarks, AMarkTheSheetRefusesComesBack) {
  entry::frmSpeakNum& form = open();
  w.raw().Protect();
  const std::vector<entry::ReappliedMark> outcomes =
      entry::reapplyMarks(form, {{"试卷分", 3, 3, "期中", "张三", "85"}});
  EXPECT_EQ(outcomes[0].reason, "没能写入“试卷分”工作表：这个成绩没有写入“试卷分”工作表，请检查工作表后再按回车。");
  EXPECT_EQ(w.mark(3), kNone);
}

// The keyboard's options are the teacher's choice while typing; writing
// marks again neither reads keys aloud nor commits at two digits.
TEST_F(VoiceMarks, TheOptionsDoNotChangeAMarkWrittenAgain) {
  entry::frmSpeakNum& form = open();
  form.chk2Digit.Value = true;
  form.chkReadName.Value = true;
  const std::vector<entry::ReappliedMark> outcomes =
      entry::reapplyMarks(form, {{"试卷分", 3, 3, "期中", "张三", "100"}});
  EXPECT_TRUE(outcomes[0].written());
  EXPECT_EQ(w.mark(3), Variant(100.0));
  EXPECT_TRUE(w.speech->spoken().empty());
  EXPECT_TRUE(w.sound->events().empty());
}

}  // namespace
}  // namespace tallowin::entrytest
