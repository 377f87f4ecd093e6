// Overall statistics of the current test, on the class workbook: the
// statistics column worked by hand, the bands counted from both ends, the
// freezing to values, and where the command stops when the data cannot give
// a statistic.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/clsWholeAnalyse.h"
#include "analysis_workbook.h"
#include "support/host_errors.h"

namespace tallowin::analysis {
namespace {

using fixture::AnalysisWorkbook;
using fixture::ClassOptions;
using host::Variant;

// The statistics of rows 3 to 23, in row order.
using Column = std::vector<double>;

Column statisticsColumn(AnalysisWorkbook& wb, int col) {
  Column values;
  for (int row = 3; row <= 23; ++row) {
    const Variant value = wb.stats().Cells(row, col).Value();
    EXPECT_TRUE(value.isNumber()) << "row " << row << ": " << engine::describe(value);
    EXPECT_FALSE(wb.stats().Cells(row, col).HasFormula()) << "row " << row;
    values.push_back(value.isNumber() ? value.asNumber() : -999);
  }
  return values;
}

std::vector<std::string> repeat(const std::string& entry, int times) {
  return std::vector<std::string>(static_cast<std::size_t>(times), entry);
}

struct StatisticsCase {
  const char* what;
  std::vector<std::string> marks;  // raw scores of test 1, student by student
  Column expected;                 // rows 3 to 23, worked by hand
};

TEST(WholeAnalyse, StatisticsColumnWorkedByHand) {
  std::vector<std::string> oneHigh31Low = repeat("10", 31);
  oneHigh31Low.insert(oneHigh31Low.begin(), "95");
  const std::vector<StatisticsCase> cases{
      // count, full, max, average, min, avedev, difficulty, seven bands, seven percentages
      {"90, 75, 60", {"90", "75", "60"}, {3, 100, 90, 75,    60, 10,    0.75,  1, 0, 1, 1,
                                          0, 0,   0,  33.33, 0,  33.33, 33.33, 0, 0, 0}},
      // A score equal to a threshold counts in the higher band (60 is band 4,
      // not 5); the absence mark and the blank are counted nowhere; -1 is no
      // score for row 3 but lies below T6. Average 428.5 / 8 = 53.5625,
      // deviations sum to 171.5, so 21.4375.
      {"thresholds, text, blank, negative",
       {"90", "80", "70", "60", "50", "40", "39.5", "缺考", "", "-1"},
       {7, 100, 90, 53.6, -1, 21.4, 0.54, 1, 1, 1, 1, 1, 1, 2, 14.29, 14.29, 14.29, 14.29, 14.29, 14.29, 28.57}},
      // Average 62.5: the difficulty 0.625 goes to the even 0.62.
      {"difficulty half to even", {"60", "65"}, {2, 100, 65, 62.5, 60, 2.5, 0.62, 0, 0, 0, 2,
                                                 0, 0,   0,  0,    0,  0,   100,  0, 0, 0}},
      // Average 62.25 and deviation 0.25: the formulas round halves away
      // from zero (62.3, 0.3); the command's 62.3 / 100 gives 0.62.
      {"formulas round away from zero", {"62", "62.5"}, {2, 100, 62.5, 62.3, 62, 0.3, 0.62, 0, 0, 0, 2,
                                                         0, 0,   0,    0,    0,  0,   100,  0, 0, 0}},
      // 1 / 32 is 3.125 %: to the even 3.12; 31 / 32 is 96.875 %: 96.88.
      // Average 405 / 32 = 12.65625, deviation 164.6875 / 32 = 5.146…
      {"percentages half to even", oneHigh31Low, {32, 100, 95, 12.7, 10, 5.1, 0.13, 1, 0, 0,    0,
                                                  0,  0,   31, 3.12, 0,  0,   0,    0, 0, 96.88}},
  };
  for (const StatisticsCase& c : cases) {
    std::vector<std::string> students;
    for (std::size_t i = 0; i < c.marks.size(); ++i) students.push_back("学生" + std::to_string(i + 1));
    AnalysisWorkbook wb(ClassOptions{.students = students});
    wb.marks(wb.raw(), 1, c.marks);
    clsWholeAnalyse().WholeAnalyse();
    EXPECT_EQ(statisticsColumn(wb, 3), c.expected) << c.what;
  }
}

TEST(WholeAnalyse, WorksOnTheCurrentTestOnly) {
  AnalysisWorkbook wb(
      ClassOptions{.tests = {{"期中", 150, {135, 120, 105, 90, 75, 60}}, {"期末", 120}, {"月考"}}, .currentTest = 2});
  wb.marks(wb.raw(), 1, {"150", "10", "20"});
  wb.marks(wb.raw(), 2, {"120", "96", "30"});
  wb.stats().Range("E3").Value(7);  // test 3's column keeps what it had
  clsWholeAnalyse().WholeAnalyse();

  // Test 2: full mark 120 and the default thresholds from Settings row 12.
  // Average 82, deviations 38, 14, 52: 34.666…
  EXPECT_EQ(statisticsColumn(wb, 4),
            (Column{3, 120, 120, 82, 30, 34.7, 0.68, 2, 0, 0, 0, 0, 0, 1, 66.67, 0, 0, 0, 0, 0, 33.33}));
  EXPECT_TRUE(wb.stats().Range("C3").Value().isEmpty());
  EXPECT_EQ(wb.stats().Range("E3").Value(), Variant(7.0));
  EXPECT_EQ(wb.stats().Range("D2").Value(), Variant("期末"));      // the test names are not touched
  EXPECT_EQ(wb.stats().Range("B3").Value(), Variant("参考人数"));  // nor the labels
  EXPECT_EQ(&wb.app.ActiveSheet(), &wb.stats());
  EXPECT_EQ(wb.app.ActiveCell().Address(false, false), "D3");
  EXPECT_FALSE(wb.app.CutCopyMode());
  EXPECT_TRUE(wb.stats().ProtectContents());  // written while the sheet stays protected
}

TEST(WholeAnalyse, FrozenColumnIgnoresLaterChanges) {
  AnalysisWorkbook wb;
  wb.marks(wb.raw(), 1, {"90", "75", "60"});
  clsWholeAnalyse().WholeAnalyse();
  wb.raw().Range("C3").Value(10);
  EXPECT_EQ(wb.stats().Range("C5").Value(), Variant(90.0));
  clsWholeAnalyse().WholeAnalyse();  // run again: recomputed
  EXPECT_EQ(wb.stats().Range("C5").Value(), Variant(75.0));
  EXPECT_EQ(wb.stats().Range("C7").Value(), Variant(10.0));
}

TEST(WholeAnalyse, BothMarkersLeaveTheSheetAsProtected) {
  for (const char* marker : {"2k", "2k3"}) {
    AnalysisWorkbook wb(ClassOptions{.marker = marker});
    const host::SheetProtection before = wb.stats().protection();
    wb.marks(wb.raw(), 1, {"90", "75", "60"});
    clsWholeAnalyse().WholeAnalyse();
    EXPECT_EQ(wb.stats().Range("C3").Value(), Variant(3.0)) << marker;
    EXPECT_EQ(wb.stats().protection(), before) << marker;
  }
}

// With every score negative, no student counts in row 3, so the percentages
// divide by 0 and the command stops there: everything written before stays
// a live formula, which shows each formula as written, for test 2 (column D,
// Settings row 12).
TEST(WholeAnalyse, FormulasAsWrittenWhenThePercentagesCannotBeComputed) {
  AnalysisWorkbook wb(ClassOptions{.tests = {{"期中"}, {"期末"}}});
  wb.marks(wb.raw(), 2, {"-5", "-10", "-15"});
  EXPECT_EQ(host::errorNumber([] { clsWholeAnalyse().WholeAnalyse(); }), host::kOverflow);  // 0 / 0 in row 17

  const std::vector<std::pair<int, std::string>> formulas{
      {3, "=COUNTIF(试卷分!R3C4:R999C4,\">=0\")"},
      {5, "=MAX(试卷分!R3C4:R999C4)"},
      {6, "=ROUND(AVERAGE(试卷分!R3C4:R999C4),1)"},
      {7, "=MIN(试卷分!R3C4:R999C4)"},
      {8, "=ROUND(AVEDEV(试卷分!R3C4:R999C4),1)"},
      {10, "=COUNTIF(试卷分!R3C4:R999C4,\">=\"&设置!R12C6)"},
      {11, "=COUNTIF(试卷分!R3C4:R999C4,\">=\"&设置!R12C7)-R[-1]C"},
      {12, "=COUNTIF(试卷分!R3C4:R999C4,\">=\"&设置!R12C8)-R[-1]C-R[-2]C"},
      {13, "=COUNTIF(试卷分!R3C4:R999C4,\">=\"&设置!R12C9)-R[-1]C-R[-2]C-R[-3]C"},
      {14, "=COUNTIF(试卷分!R3C4:R999C4,\"<\"&设置!R12C9)-R[1]C-R[2]C"},
      {15, "=COUNTIF(试卷分!R3C4:R999C4,\"<\"&设置!R12C10)-R[1]C"},
      {16, "=COUNTIF(试卷分!R3C4:R999C4,\"<\"&设置!R12C11)"},
  };
  for (const auto& [row, formula] : formulas) EXPECT_EQ(wb.stats().Cells(row, 4).FormulaR1C1(), formula) << row;
  EXPECT_EQ(wb.stats().Range("D9").Value(), Variant(-0.1));  // -10 / 100
  EXPECT_EQ(wb.stats().Range("D16").Value(), Variant(3.0));
  EXPECT_TRUE(wb.stats().Range("D17").Value().isEmpty());
}

TEST(WholeAnalyse, StopsWhereTheDataGivesNoStatistic) {
  struct Case {
    const char* what;
    std::vector<std::string> marks;
    const char* fullMark;  // typed into Settings C11
    int error;
    const char* lastWritten;  // the last cell written, still a formula or a value
  };
  const std::vector<Case> cases{
      // No mark: the average is #DIV/0!, which the difficulty cannot divide.
      {"no marks", {"", "", ""}, "100", host::kTypeMismatch, "C8"},
      {"full mark 0", {"90", "75", "60"}, "0", host::kDivisionByZero, "C8"},
      {"blank full mark", {"90", "75", "60"}, "", host::kDivisionByZero, "C8"},
  };
  for (const Case& c : cases) {
    AnalysisWorkbook wb;
    wb.settings().Range("C11").Value(c.fullMark);
    wb.marks(wb.raw(), 1, c.marks);
    EXPECT_EQ(host::errorNumber([] { clsWholeAnalyse().WholeAnalyse(); }), c.error) << c.what;
    EXPECT_TRUE(wb.stats().Range(c.lastWritten).HasFormula()) << c.what;
    EXPECT_TRUE(wb.stats().Range("C9").Value().isEmpty()) << c.what;
    EXPECT_TRUE(wb.stats().Range("C10").Value().isEmpty()) << c.what;
  }
}

TEST(WholeAnalyse, CurrentTestThatIsNoNumberStopsAtOnce) {
  AnalysisWorkbook wb;
  wb.settings().Unprotect(fixture::kSheetPassword);
  wb.settings().Range("D2").Value("第一次");
  EXPECT_EQ(host::errorNumber([] { clsWholeAnalyse().WholeAnalyse(); }), host::kTypeMismatch);
  EXPECT_TRUE(wb.stats().Range("C3").Value().isEmpty());
}

}  // namespace
}  // namespace tallowin::analysis
