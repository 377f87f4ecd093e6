// Converted scores rescale each raw mark by the test's stored ratio; standard
// scores divide its distance from the class mean by the population standard
// deviation. Both round to one decimal, halves to the even digit. Every
// expected figure below is worked by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "scores/clsCalculate.h"
#include "scores/score_workbook.h"
#include "support/host_errors.h"

namespace tallowin::scores {
namespace {

using fixture::blank;
using fixture::mark;
using fixture::Mark;
using fixture::note;
using fixture::ScoreWorkbook;
using host::Variant;

constexpr int kMarkCol = 3;  // test 1: column C

// One student a row from row 3; an expected value of nullopt means the cell
// keeps what it held before the run.
struct ScoreCase {
  const char* what;
  fixture::TestRow test;
  std::vector<Mark> marks;
  std::vector<std::optional<double>> expected;
};

// `noScore` is what a row that gets no score holds afterwards.
void expectColumn(ScoreWorkbook& w, std::string_view sheet, const ScoreCase& c, const Variant& noScore) {
  for (std::size_t i = 0; i < c.expected.size(); ++i) {
    const int row = 3 + static_cast<int>(i);
    const Variant want = c.expected[i] ? Variant(*c.expected[i]) : noScore;
    EXPECT_EQ(w.at(sheet, row, kMarkCol), want) << c.what << ", row " << row;
    EXPECT_FALSE(w.sheet(sheet).Cells(row, kMarkCol).HasFormula()) << c.what << ", row " << row;
  }
}

// Fills the derived sheet's column with a marker first, to see which rows a
// run leaves alone.
constexpr double kStale = 777;

void prepared(ScoreWorkbook& w, const ScoreCase& c, std::string_view derived) {
  w.addStudents(static_cast<int>(c.marks.size()));
  w.addTest(c.test);
  w.setMarks(1, c.marks);
  for (std::size_t i = 0; i < c.marks.size(); ++i)
    w.sheet(derived).Cells(3 + static_cast<int>(i), kMarkCol).Value(kStale);
}

const fixture::TestRow kOutOf150{.name = "期中", .fullMark = 150, .convertedFull = 100, .ratio = 0.6667};
const fixture::TestRow kOutOf200{.name = "期中", .fullMark = 200, .convertedFull = 100, .ratio = 0.5};

class ConvertedScores : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ConvertedScores, AreTheRawMarkTimesTheStoredRatio) {
  const ScoreCase& c = GetParam();
  ScoreWorkbook w;
  prepared(w, c, "折算分");

  clsCalculate().ZSF();

  expectColumn(w, "折算分", c, Variant(kStale));
  EXPECT_EQ(w.app.ActiveSheet().Name(), "折算分");
  EXPECT_EQ(w.app.ActiveCell().Address(false, false), "C3");
}

INSTANTIATE_TEST_SUITE_P(
    Marks, ConvertedScores,
    ::testing::Values(
        // 150 × 0.6667 = 100.005, 75 × 0.6667 = 50.0025, 120 × 0.6667 = 80.004,
        // 149 × 0.6667 = 99.3383, 1 × 0.6667 = 0.6667.
        ScoreCase{"full mark 150 on a scale of 100",
                  kOutOf150,
                  {mark(150), mark(75), mark(120), mark(149), mark(1)},
                  {100, 50, 80, 99.3, 0.7}},
        // 0.25 → 0.2, 0.75 → 0.8, 1.25 → 1.2, 2.25 → 2.2: halves go to the even digit.
        ScoreCase{
            "halves to the even digit", kOutOf200, {mark(0.5), mark(1.5), mark(2.5), mark(4.5)}, {0.2, 0.8, 1.2, 2.2}},
        // −2.5 stays, −0.25 → −0.2; 250 is above the full mark and converted all the same.
        ScoreCase{"negative marks and marks above the full mark are converted too",
                  {.name = "期中", .fullMark = 200, .convertedFull = 100, .ratio = 0.5},
                  {mark(-5), mark(-0.5), mark(250)},
                  {-2.5, -0.2, 125}},
        ScoreCase{"a blank keeps what the converted cell held",
                  kOutOf150,
                  {mark(90), blank(), mark(30)},
                  {60, std::nullopt, 20}},
        // The ratio is the one the test's row keeps, never worked out again.
        ScoreCase{"the ratio as stored",
                  {.name = "期中", .fullMark = 150, .convertedFull = 100, .ratio = 0.5},
                  {mark(150)},
                  {75}},
        // The add-in's arithmetic reads a number typed as text as that number.
        ScoreCase{"a number typed as text", kOutOf200, {note("90")}, {45}}));

// An absence note is no mark: the note's row has no converted score (what
// it held is cleared) and the students below it still get theirs.
TEST(ConvertedScoreRun, SkipsAnAbsenceNoteAndGoesOn) {
  ScoreWorkbook w;
  const ScoreCase c{"", kOutOf200, {mark(80), mark(60), note("缺考"), mark(40)}, {40, 30, std::nullopt, 20}};
  prepared(w, c, "折算分");

  clsCalculate().ZSF();

  expectColumn(w, "折算分", c, Variant());
  EXPECT_EQ(w.app.ActiveSheet().Name(), "折算分");
}

// A mark that becomes a note takes the student's scores of the test with
// it; a mark deleted (not typed yet) leaves them, as before.
TEST(CalculateRuns, AMarkThatBecomesANoteLosesItsScoresAnEmptyOneKeepsThem) {
  ScoreWorkbook w;
  w.addStudents(4);
  w.addTest(kOutOf200);
  w.setMarks(1, {mark(100), mark(60), mark(80), mark(40)});
  clsCalculate().ZSF();
  clsCalculate().BZF();
  ASSERT_EQ(w.at("折算分", "C4"), Variant(30.0));
  ASSERT_EQ(w.at("标准分", "C5"), Variant(0.4));

  w.setMarks(1, {mark(100), note("缺考"), blank(), mark(40)});
  clsCalculate().ZSF();
  clsCalculate().BZF();

  EXPECT_EQ(w.at("折算分", "C4"), Variant());
  EXPECT_EQ(w.at("标准分", "C4"), Variant());
  EXPECT_EQ(w.at("折算分", "C5"), Variant(40.0));  // the blank keeps the earlier run's scores
  EXPECT_EQ(w.at("标准分", "C5"), Variant(0.4));
  // m = 70 and s = 30 over 100 and 40 alone.
  EXPECT_EQ(w.at("标准分", "C3"), Variant(1.0));
  EXPECT_EQ(w.at("标准分", "C6"), Variant(-1.0));
}

TEST(ConvertedScoreRun, WritesOnlyTheStudentRowsOfTheCurrentTest) {
  ScoreWorkbook w;
  w.addStudents(2);
  w.addTest(kOutOf200);
  w.addTest(kOutOf150);
  w.setMarks(1, {mark(100), mark(50)});
  w.setMarks(2, {mark(150), mark(75), mark(120)});  // row 5 is no student's
  w.converted().Range("C3").Value(kStale);

  clsCalculate().ZSF();

  EXPECT_EQ(w.at("折算分", "D3"), Variant(100.0));
  EXPECT_EQ(w.at("折算分", "D4"), Variant(50.0));
  EXPECT_EQ(w.at("折算分", "D5"), Variant());
  EXPECT_EQ(w.at("折算分", "C3"), Variant(kStale));
  EXPECT_EQ(w.at("折算分", "C4"), Variant());
  EXPECT_EQ(w.app.ActiveCell().Address(false, false), "D3");
}

TEST(ConvertedScoreRun, GoesByTheStudentCountNotByTheNames) {
  ScoreWorkbook w;
  w.addStudents(3);
  w.addTest(kOutOf200);
  w.setMarks(1, {mark(100), mark(50), mark(20)});
  w.raw().Range("B4").ClearContents();  // a gap in the names

  clsCalculate().ZSF();
  clsCalculate().BZF();

  EXPECT_EQ(w.at("折算分", "C5"), Variant(10.0));
  // m = 56.667, s = 32.998: 20 − m = −36.667, z = −1.111.
  EXPECT_EQ(w.at("标准分", "C5"), Variant(-1.1));
}

TEST(ConvertedScoreRun, ADeletedRawMarkLeavesTheOldConvertedScore) {
  ScoreWorkbook w;
  w.addStudents(2);
  w.addTest(kOutOf200);
  w.setMarks(1, {mark(100), mark(50)});
  clsCalculate().ZSF();
  w.setMarks(1, {blank(), mark(60)});
  clsCalculate().ZSF();
  EXPECT_EQ(w.at("折算分", "C3"), Variant(50.0));
  EXPECT_EQ(w.at("折算分", "C4"), Variant(30.0));
}

class StandardScores : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(StandardScores, AreTheDistanceFromTheMeanInPopulationDeviations) {
  const ScoreCase& c = GetParam();
  ScoreWorkbook w;
  prepared(w, c, "标准分");

  clsCalculate().BZF();

  expectColumn(w, "标准分", c, Variant(kStale));
  EXPECT_EQ(w.app.ActiveSheet().Name(), "标准分");
  EXPECT_EQ(w.app.ActiveCell().Address(false, false), "C3");
  for (int row = 1001; row <= 1005; ++row) EXPECT_EQ(w.at("试卷分", row, 1), Variant()) << "A" << row;
}

INSTANTIATE_TEST_SUITE_P(
    Marks, StandardScores,
    ::testing::Values(
        // m = 75, DEVSQ = 500, N = 4, s = √125 = 11.1803:
        // −15/s = −1.342, −5/s = −0.447, 5/s = 0.447, 15/s = 1.342.
        // (The sample deviation, 12.91, would give −1.2 and 1.2 at the ends.)
        ScoreCase{
            "the worked class of four", kOutOf150, {mark(60), mark(70), mark(80), mark(90)}, {-1.3, -0.4, 0.4, 1.3}},
        // m = 0, s = 10.
        ScoreCase{"a negative mark", kOutOf150, {mark(-10), mark(10)}, {-1, 1}},
        // m = 110, s = 50: 160 is above the full mark of 150 and still scored.
        ScoreCase{"a mark above the full mark", kOutOf150, {mark(60), mark(160)}, {-1, 1}},
        // The blank is neither an entry nor a score: m = 70, N = 2, s = 10.
        ScoreCase{"a blank among the marks", kOutOf150, {mark(60), blank(), mark(80)}, {-1, std::nullopt, 1}},
        // m = 25, DEVSQ = 2000, N = 5, s = 20: z = −1.25, −0.5, −0.25, 0.25,
        // 1.75, each exact; halves go to the even digit.
        ScoreCase{"halves to the even digit",
                  kOutOf150,
                  {mark(0), mark(15), mark(20), mark(30), mark(60)},
                  {-1.2, -0.5, -0.2, 0.2, 1.8}}));

TEST(StandardScoreRun, MarksBelowTheLastStudentStillEnterTheMeanAndDeviation) {
  ScoreWorkbook w;
  w.addStudents(3);
  w.addTest(kOutOf150);
  w.setMarks(1, {mark(60), mark(70), mark(80), mark(90)});  // row 6 is no student's

  clsCalculate().BZF();

  EXPECT_EQ(w.at("标准分", "C3"), Variant(-1.3));
  EXPECT_EQ(w.at("标准分", "C4"), Variant(-0.4));
  EXPECT_EQ(w.at("标准分", "C5"), Variant(0.4));
  EXPECT_EQ(w.at("标准分", "C6"), Variant());
}

// The note is left out of N as it is left out of the sum of squares and the
// mean: the others are measured against the class without the absent
// student. Counted in N, the note would give −1.5, −0.5, 0.5 and 1.5.
TEST(StandardScoreRun, AnAbsenceNoteIsLeftOutOfTheClass) {
  ScoreWorkbook w;
  const ScoreCase c{
      "", kOutOf150, {mark(60), mark(70), note("缺考"), mark(80), mark(90)}, {-1.3, -0.4, std::nullopt, 0.4, 1.3}};
  prepared(w, c, "标准分");

  // N = 4, DEVSQ = 500 over 60, 70, 80 and 90, m = 75: s = √125 = 11.18,
  // so ±15/s = ±1.342 and ±5/s = ±0.447; the note's row holds no score.
  clsCalculate().BZF();

  expectColumn(w, "标准分", c, Variant());
  for (int row = 1001; row <= 1005; ++row) EXPECT_EQ(w.at("试卷分", row, 1), Variant()) << "A" << row;
}

// The column has no number: the mean is an error value, the run ends while
// reading it, and the scratch formulas stay for the next run to clear.
class StandardScoresWithoutNumbers : public ::testing::TestWithParam<std::vector<Mark>> {};

TEST_P(StandardScoresWithoutNumbers, EndBeforeWritingAndKeepTheScratchFormulas) {
  ScoreWorkbook w;
  w.addStudents(3);
  w.addTest(kOutOf150);
  w.setMarks(1, GetParam());
  w.standard().Range("C3").Value(kStale);

  EXPECT_EQ(host::errorNumber([] { clsCalculate().BZF(); }), host::kTypeMismatch);

  EXPECT_EQ(w.raw().Range("A1001").FormulaR1C1(), "=DEVSQ(R3C3:R999C3)");
  EXPECT_EQ(w.raw().Range("A1002").FormulaR1C1(), "=COUNT(R3C3:R999C3)");
  EXPECT_EQ(w.raw().Range("A1003").FormulaR1C1(), "=R[-2]C/R[-1]C");
  EXPECT_EQ(w.raw().Range("A1004").FormulaR1C1(), "=SQRT(R[-1]C)");
  EXPECT_EQ(w.raw().Range("A1005").FormulaR1C1(), "=AVERAGE(R3C3:R999C3)");
  EXPECT_EQ(w.at("标准分", "C3"), Variant(kStale));
  EXPECT_EQ(w.app.ActiveSheet().Name(), "试卷分");

  // Marks typed in later: the next run clears the scratch cells.
  w.setMarks(1, {mark(60), mark(80), blank()});
  clsCalculate().BZF();
  EXPECT_EQ(w.at("标准分", "C3"), Variant(-1.0));
  for (int row = 1001; row <= 1005; ++row) EXPECT_EQ(w.at("试卷分", row, 1), Variant()) << "A" << row;
}

INSTANTIATE_TEST_SUITE_P(Columns, StandardScoresWithoutNumbers,
                         ::testing::Values(std::vector<Mark>{blank(), blank(), blank()},
                                           std::vector<Mark>{note("缺考"), blank(), note("病假")}));

// s = 0: the first mark divides 0 by 0, which the add-in's arithmetic
// refuses as an overflow. The scratch cells are already clear.
class StandardScoresWithoutSpread : public ::testing::TestWithParam<std::vector<Mark>> {};

TEST_P(StandardScoresWithoutSpread, FailAtTheFirstMarkAndWriteNothing) {
  ScoreWorkbook w;
  w.addStudents(static_cast<int>(GetParam().size()));
  w.addTest(kOutOf150);
  w.setMarks(1, GetParam());
  for (int row = 3; row < 3 + static_cast<int>(GetParam().size()); ++row) w.standard().Cells(row, 3).Value(kStale);

  EXPECT_EQ(host::errorNumber([] { clsCalculate().BZF(); }), host::kOverflow);

  for (int row = 3; row < 3 + static_cast<int>(GetParam().size()); ++row)
    EXPECT_EQ(w.at("标准分", row, 3), Variant(kStale)) << "row " << row;
  for (int row = 1001; row <= 1005; ++row) EXPECT_EQ(w.at("试卷分", row, 1), Variant()) << "A" << row;
  EXPECT_EQ(w.app.ActiveSheet().Name(), "标准分");
}

INSTANTIATE_TEST_SUITE_P(Columns, StandardScoresWithoutSpread,
                         ::testing::Values(std::vector<Mark>{mark(70)}, std::vector<Mark>{blank(), mark(70)},
                                           std::vector<Mark>{mark(80), mark(80), mark(80)}));

TEST(StandardScoreRun, ReadsTheFormulasResultsOnceAndClearsThem) {
  ScoreWorkbook w;
  w.addStudents(4);
  w.addTest(kOutOf150);
  w.addTest(kOutOf150);
  w.setMarks(1, {mark(1), mark(2), mark(3), mark(4)});
  w.setMarks(2, {mark(60), mark(70), mark(80), mark(90)});

  clsCalculate().BZF();

  // Test 2 lives in column D; test 1's standard scores are not written.
  EXPECT_EQ(w.at("标准分", "D3"), Variant(-1.3));
  EXPECT_EQ(w.at("标准分", "D6"), Variant(1.3));
  EXPECT_EQ(w.at("标准分", "C3"), Variant());
  EXPECT_EQ(w.app.ActiveCell().Address(false, false), "D3");
}

TEST(CalculateRuns, ACurrentTestBelowOneIsRefused) {
  ScoreWorkbook w;
  w.addStudents(2);
  w.addTest(kOutOf150);
  w.setMarks(1, {mark(60), mark(80)});
  w.setCurrentTest(0);
  EXPECT_EQ(host::errorNumber([] { clsCalculate().ZSF(); }), host::kSubscriptOutOfRange);
  EXPECT_EQ(host::errorNumber([] { clsCalculate().BZF(); }), host::kSubscriptOutOfRange);
  EXPECT_EQ(w.at("折算分", "B3"), Variant("学生1"));
  EXPECT_EQ(w.at("试卷分", "A1001"), Variant());
}

}  // namespace
}  // namespace tallowin::scores
