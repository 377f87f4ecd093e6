// The score check walks the current test's raw marks, selects each doubtful
// one while it explains it, and sums up once at the end.
#include <gtest/gtest.h>

#include "scores/clsChkScore.h"
#include "scores/score_workbook.h"
#include "support/host_errors.h"

namespace tallowin::scores {
namespace {

using fixture::blank;
using fixture::mark;
using fixture::Mark;
using fixture::note;
using fixture::ScoreWorkbook;

const std::string kNotANumber = "此单元格的内容不是数值型的，因此不会计入统计与分析。请修改。";
const std::string kOutOfRange = "此单元格的数值超过了你设定的有效范围，请校对。";
const std::string kNoStudent = "此单元格所在的行没有学生姓名，但它会计入统计与分析。请修改。";
const std::string kNotPassed = "校验完毕，但部分单元格存在有问题。";

// A box as the check should show it: the message and the cell selected under it.
struct Expected {
  std::string prompt;
  std::string cell;
};

struct CheckCase {
  const char* what;
  std::vector<Mark> marks;  // test 1, full mark 100, from row 3; one student a mark
  std::vector<Expected> boxes;
};

class ScoreCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ScoreCheck, ReportsEachDoubtfulCellInRowOrder) {
  const CheckCase& c = GetParam();
  ScoreWorkbook w;
  w.addStudents(static_cast<int>(c.marks.size()));
  w.addTest({.name = "期中", .fullMark = 100, .convertedFull = 100, .ratio = 1});
  w.setMarks(1, c.marks);

  clsChkScore().ChkScore();

  ASSERT_EQ(w.watch->seen.size(), c.boxes.size()) << c.what;
  for (std::size_t i = 0; i < c.boxes.size(); ++i) {
    const fixture::SeenBox& box = w.watch->seen[i];
    EXPECT_EQ(box.prompt, c.boxes[i].prompt) << c.what << ", box " << i;
    EXPECT_EQ(box.cell, c.boxes[i].cell) << c.what << ", box " << i;
    EXPECT_EQ(box.sheet, "试卷分") << c.what;
    const bool last = box.prompt == kNotPassed;
    EXPECT_EQ(box.title, last ? "未通过" : "警告") << c.what;
    EXPECT_EQ(box.flags, last ? 0 : 48) << c.what;
  }
  // The check ends on the first student's mark, whatever it found.
  EXPECT_EQ(w.app.ActiveSheet().Name(), "试卷分");
  EXPECT_EQ(w.app.ActiveCell().Address(false, false), "C3");
}

INSTANTIATE_TEST_SUITE_P(
    Marks, ScoreCheck,
    ::testing::Values(
        CheckCase{"both limits pass, above and below do not",
                  {mark(0), mark(100), mark(100.5), mark(-1), blank()},
                  {{kOutOfRange, "C5"}, {kOutOfRange, "C6"}, {kNotPassed, "C3"}}},
        CheckCase{"an absence note fails both checks",
                  {mark(88), note("缺考"), mark(70)},
                  {{kNotANumber, "C4"}, {kOutOfRange, "C4"}, {kNotPassed, "C3"}}},
        CheckCase{"a number stored as text fails both checks",
                  {note("85"), mark(90)},
                  {{kNotANumber, "C3"}, {kOutOfRange, "C3"}, {kNotPassed, "C3"}}},
        CheckCase{
            "every problem in its own box, in row order",
            {mark(120), note("病假"), mark(50), mark(-3)},
            {{kOutOfRange, "C3"}, {kNotANumber, "C4"}, {kOutOfRange, "C4"}, {kOutOfRange, "C6"}, {kNotPassed, "C3"}}},
        CheckCase{"a clean column shows nothing", {mark(0), mark(59.5), blank(), mark(100)}, {}},
        CheckCase{"a column of blanks shows nothing", {blank(), blank()}, {}},
        // Not a number either: treated like a text.
        CheckCase{"a boolean fails both checks",
                  {Mark(true)},
                  {{kNotANumber, "C3"}, {kOutOfRange, "C3"}, {kNotPassed, "C3"}}},
        CheckCase{"an error value fails both checks",
                  {Mark(engine::ErrorCode::NA)},
                  {{kNotANumber, "C3"}, {kOutOfRange, "C3"}, {kNotPassed, "C3"}}}));

TEST(ScoreCheckScope, LooksOnlyAtTheCurrentTestsColumn) {
  ScoreWorkbook w;
  w.addStudents(3);
  w.addTest({.name = "期中", .fullMark = 100});
  w.addTest({.name = "期末", .fullMark = 150, .convertedFull = 100, .ratio = 0.6667});
  w.setMarks(1, {mark(101), note("缺考"), mark(-1)});         // not the current test
  w.setMarks(2, {mark(150), mark(120), mark(0), mark(151)});  // row 6 holds no student
  ASSERT_EQ(w.at("设置", "D2"), host::Variant(2.0));

  clsChkScore().ChkScore();

  // 150 is test 2's full mark; the mark of row 6 belongs to nobody.
  ASSERT_EQ(w.watch->seen.size(), 2u);
  EXPECT_EQ(w.watch->seen[0].prompt, kNoStudent);
  EXPECT_EQ(w.watch->seen[0].cell, "D6");
  EXPECT_EQ(w.watch->seen[1].prompt, kNotPassed);
  EXPECT_EQ(w.app.ActiveCell().Address(false, false), "D3");

  // The student's name typed in row 6: the mark is theirs, and above the full mark.
  w.raw().Range("B6").Value("学生4");
  w.setStudentCount(4);
  w.watch->seen.clear();
  clsChkScore().ChkScore();
  ASSERT_EQ(w.watch->seen.size(), 2u);
  EXPECT_EQ(w.watch->seen[0].prompt, kOutOfRange);
  EXPECT_EQ(w.watch->seen[0].cell, "D6");
  EXPECT_EQ(w.watch->seen[1].prompt, kNotPassed);
}

// Names in rows 3, 4 and 6 (row 5 left empty), B2 counting them as the
// workbook does, and one mark in a row given by the case. Every mark of
// rows 3 to 999 in a row without a name is pointed at: it belongs to no
// student, yet the statistics count it.
struct StrayCase {
  const char* what;
  int row;
  Mark entry;
  std::vector<Expected> boxes;
};

TEST(ScoreCheckScope, PointsAtEveryMarkOutsideTheClassList) {
  const std::vector<StrayCase> cases{
      {"the student below the empty row is checked", 6, mark(101), {{kOutOfRange, "C6"}, {kNotPassed, "C3"}}},
      {"a mark in the empty row", 5, mark(80), {{kNoStudent, "C5"}, {kNotPassed, "C3"}}},
      {"a text in the empty row",
       5,
       note("缺考"),
       {{kNotANumber, "C5"}, {kOutOfRange, "C5"}, {kNoStudent, "C5"}, {kNotPassed, "C3"}}},
      {"a mark below the last student", 7, mark(80), {{kNoStudent, "C7"}, {kNotPassed, "C3"}}},
      {"a text far below", 500, note("缺考"), {{kNoStudent, "C500"}, {kNotPassed, "C3"}}},
      {"a mark in the layout's last row", 999, mark(80), {{kNoStudent, "C999"}, {kNotPassed, "C3"}}},
      {"below row 999 no range reaches", 1000, mark(80), {}},
      {"a good mark of a student", 4, mark(80), {}},
  };
  for (const StrayCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScoreWorkbook w;
    w.addStudents(4);
    w.addTest({.name = "期中", .fullMark = 100});
    w.raw().Range("B5").ClearContents();
    w.setStudentCount(3);
    w.setMarks(1, {c.entry}, c.row);

    clsChkScore().ChkScore();

    ASSERT_EQ(w.watch->seen.size(), c.boxes.size());
    for (std::size_t i = 0; i < c.boxes.size(); ++i) {
      EXPECT_EQ(w.watch->seen[i].prompt, c.boxes[i].prompt) << "box " << i;
      EXPECT_EQ(w.watch->seen[i].cell, c.boxes[i].cell) << "box " << i;
      EXPECT_EQ(w.watch->seen[i].title, c.boxes[i].prompt == kNotPassed ? "未通过" : "警告") << "box " << i;
    }
  }
}

TEST(ScoreCheckScope, ChangesNoCell) {
  ScoreWorkbook w;
  w.addStudents(2);
  w.addTest({.name = "期中"});
  w.setMarks(1, {note("缺考"), mark(130)});
  w.book.Saved(true);

  clsChkScore().ChkScore();

  EXPECT_EQ(w.watch->seen.size(), 4u);
  EXPECT_TRUE(w.book.Saved());
  EXPECT_EQ(w.at("试卷分", "C3"), host::Variant("缺考"));
  EXPECT_EQ(w.at("试卷分", "C4"), host::Variant(130.0));
}

TEST(ScoreCheckScope, ACurrentTestBelowOneIsRefusedBeforeAnythingIsSelected) {
  ScoreWorkbook w;
  w.addStudents(2);
  w.addTest({.name = "期中"});
  w.setCurrentTest(0);
  EXPECT_EQ(host::errorNumber([] { clsChkScore().ChkScore(); }), host::kSubscriptOutOfRange);
  EXPECT_EQ(w.app.ActiveSheet().Name(), "设置");
  EXPECT_TRUE(w.watch->seen.empty());
}

}  // namespace
}  // namespace tallowin::scores
