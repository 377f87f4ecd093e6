// The subject ranks: a copy of the current test's raw marks and, beside it,
// the spreadsheet's RANK of each, frozen into plain values.
#include <gtest/gtest.h>

#include "scores/clsOrder.h"
#include "scores/score_workbook.h"
#include "support/host_errors.h"

namespace tallowin::scores {
namespace {

using engine::ErrorCode;
using fixture::blank;
using fixture::mark;
using fixture::Mark;
using fixture::note;
using fixture::ScoreWorkbook;
using host::Variant;

struct RankCase {
  const char* what;
  std::vector<Mark> marks;     // test 1, one student a mark from row 3
  std::vector<Variant> ranks;  // column D of the Subject Rank sheet from row 3
};

// Stands for "an error value of RANK", whichever it is.
const Variant kSomeError(ErrorCode::Null);

class SubjectRanks : public ::testing::TestWithParam<RankCase> {};

TEST_P(SubjectRanks, AreTheRanksOfTheRawMarksFrozen) {
  const RankCase& c = GetParam();
  ScoreWorkbook w;
  w.addStudents(static_cast<int>(c.marks.size()));
  w.addTest({.name = "期中", .fullMark = 100});
  w.setMarks(1, c.marks);

  clsOrder().Order();

  EXPECT_EQ(w.at("学科名次", "C2"), Variant("期中"));
  EXPECT_EQ(w.at("学科名次", "D2"), Variant("名次"));
  for (std::size_t i = 0; i < c.ranks.size(); ++i) {
    const int row = 3 + static_cast<int>(i);
    EXPECT_EQ(w.at("学科名次", row, 3), c.marks[i]) << c.what << ", row " << row;
    const Variant got = w.at("学科名次", row, 4);
    if (c.ranks[i] == kSomeError)
      EXPECT_TRUE(got.isError()) << c.what << ", row " << row;
    else
      EXPECT_EQ(got, c.ranks[i]) << c.what << ", row " << row;
    EXPECT_FALSE(w.ranks().Cells(row, 4).HasFormula()) << c.what << ", row " << row;
  }
  EXPECT_EQ(w.app.ActiveSheet().Name(), "学科名次");
  EXPECT_EQ(w.app.ActiveCell().Address(false, false), "D3");
  EXPECT_EQ(w.app.CutCopyMode(), 0);
}

Variant rank(double r) { return Variant(r); }
Variant error(ErrorCode e) { return Variant(e); }

INSTANTIATE_TEST_SUITE_P(Marks, SubjectRanks,
                         ::testing::Values(RankCase{"ties share a rank and skip the next",
                                                    {mark(95), mark(90), mark(90), mark(80)},
                                                    {rank(1), rank(2), rank(2), rank(4)}},
                                           RankCase{"a blank has no rank and takes no part",
                                                    {mark(95), blank(), mark(80)},
                                                    {rank(1), error(ErrorCode::NA), rank(2)}},
                                           RankCase{"an absence note has no rank and takes no part",
                                                    {mark(70), note("缺考"), mark(85)},
                                                    {rank(2), error(ErrorCode::Value), rank(1)}},
                                           // The copy keeps the text as the Raw Score sheet holds it: it is no
                                           // number among the ranked ones.
                                           RankCase{"a number typed as text is not ranked",
                                                    {note("85"), mark(60), mark(90)},
                                                    {kSomeError, rank(2), rank(1)}},
                                           RankCase{"negative marks and marks above the full mark are ranked",
                                                    {mark(-5), mark(120), mark(50)},
                                                    {rank(3), rank(1), rank(2)}},
                                           RankCase{"a single student", {mark(42)}, {rank(1)}},
                                           RankCase{"equal marks all rank first",
                                                    {mark(80), mark(80), mark(80)},
                                                    {rank(1), rank(1), rank(1)}}));

// An empty name row: B2 counts three names, yet 学生4 below the empty row
// is a student of the class and is ranked; the empty row shows no rank.
TEST(SubjectRankRun, AStudentBelowAnEmptyNameRowIsRanked) {
  ScoreWorkbook w;
  w.addStudents(4);
  w.addTest({.name = "期中"});
  w.setMarks(1, {mark(60), mark(70), blank(), mark(90)});
  w.raw().Range("B5").ClearContents();
  w.setStudentCount(3);

  clsOrder().Order();

  const std::vector<std::pair<const char*, Variant>> expected{
      {"C3", Variant(60.0)}, {"D3", Variant(3.0)}, {"C4", Variant(70.0)}, {"D4", Variant(2.0)},
      {"C5", Variant()},     {"D5", Variant()},    {"C6", Variant(90.0)}, {"D6", Variant(1.0)}};
  for (const auto& [cell, value] : expected) EXPECT_EQ(w.at("学科名次", cell), value) << cell;
  EXPECT_FALSE(w.ranks().Range("D5").HasFormula());
  EXPECT_EQ(w.at("学科名次", "D7"), Variant());
}

TEST(SubjectRankRun, EachTestHasItsOwnPairOfColumns) {
  ScoreWorkbook w;
  w.addStudents(3);
  w.addTest({.name = "期中"});
  w.setMarks(1, {mark(60), mark(70), mark(80)});
  clsOrder().Order();
  w.addTest({.name = "期末"});
  w.setMarks(2, {mark(90), mark(50), mark(70)});
  w.converted().Range("D3:D5").Value(1.0);  // converted scores never enter

  clsOrder().Order();

  const std::vector<std::pair<const char*, Variant>> expected{
      {"C2", Variant("期中")}, {"D2", Variant("名次")}, {"C3", Variant(60.0)},   {"D3", Variant(3.0)},
      {"D5", Variant(1.0)},    {"E2", Variant("期末")}, {"F2", Variant("名次")}, {"E3", Variant(90.0)},
      {"F3", Variant(1.0)},    {"F4", Variant(3.0)},    {"F5", Variant(2.0)}};
  for (const auto& [cell, value] : expected) EXPECT_EQ(w.at("学科名次", cell), value) << cell;
  EXPECT_EQ(w.app.ActiveCell().Address(false, false), "F3");
}

TEST(SubjectRankRun, FrozenRanksDoNotFollowALaterChange) {
  ScoreWorkbook w;
  w.addStudents(2);
  w.addTest({.name = "期中"});
  w.setMarks(1, {mark(60), mark(70)});
  clsOrder().Order();
  w.setMarks(1, {mark(99), mark(70)});
  EXPECT_EQ(w.at("学科名次", "D3"), Variant(2.0));
  EXPECT_EQ(w.at("学科名次", "C3"), Variant(60.0));
}

TEST(SubjectRankRun, WithNoStudentOnlyTheHeadingsAreWritten) {
  ScoreWorkbook w;
  w.addTest({.name = "期中"});

  clsOrder().Order();

  EXPECT_EQ(w.at("学科名次", "C2"), Variant("期中"));
  EXPECT_EQ(w.at("学科名次", "D2"), Variant("名次"));
  EXPECT_EQ(w.at("学科名次", "D3"), Variant());
  EXPECT_FALSE(w.ranks().Range("D3").HasFormula());
  EXPECT_EQ(w.app.ActiveCell().Address(false, false), "D3");
}

TEST(SubjectRankRun, NoRowBelow999IsTouched) {
  ScoreWorkbook w;
  w.addTest({.name = "期中"});
  w.addStudents(1000);  // names down to row 1002: more than a class holds
  w.raw().Range("C3:C1002").Value(50.0);

  clsOrder().Order();

  EXPECT_EQ(w.at("学科名次", "D3"), Variant(1.0));
  EXPECT_EQ(w.at("学科名次", "D999"), Variant(1.0));
  EXPECT_EQ(w.at("学科名次", "C1000"), Variant());
  EXPECT_EQ(w.at("学科名次", "D1000"), Variant());
}

TEST(SubjectRankRun, ACurrentTestBelowOneLeavesTheNamesAlone) {
  ScoreWorkbook w;
  w.addStudents(2);
  w.addTest({.name = "期中"});
  w.setCurrentTest(0);
  EXPECT_EQ(host::errorNumber([] { clsOrder().Order(); }), host::kSubscriptOutOfRange);
  EXPECT_EQ(w.at("学科名次", "A3"), Variant(1.0));
  EXPECT_EQ(w.at("学科名次", "B2"), Variant("姓名"));
}

}  // namespace
}  // namespace tallowin::scores
