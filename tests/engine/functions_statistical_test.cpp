// COUNT, COUNTA, COUNTBLANK and the descriptive statistics, over a marks
// column with a text, a boolean and a blank among the numbers.
#include <cmath>

#include "functions_test_support.h"

namespace tallowin::engine::testing {
namespace {

class StatisticalFunctions : public FunctionSheet {
 protected:
  void SetUp() override {
    // C3:C10 = 95, 90, 90, 80, "缺考", TRUE, blank, 65. The numbers are
    // 95 90 90 80 65: n = 5, sum 420, mean 84, deviations 11 6 6 -4 -19,
    // squared 121 36 36 16 361 (sum 570), absolute sum 46.
    setColumn(3, 3, {num(95), num(90), num(90), num(80), Value("缺考"), Value(true), Value(), num(65)});
  }
};

TEST_F(StatisticalFunctions, DescriptiveStatisticsOfARange) {
  expectAll({
      {"=AVERAGE(C3:C10)", num(84)},
      {"=MAX(C3:C10)", num(95)},
      {"=MIN(C3:C10)", num(65)},
      {"=MEDIAN(C3:C10)", num(90)},
      {"=MODE(C3:C10)", num(90)},
      {"=DEVSQ(C3:C10)", num(570)},
      {"=VARP(C3:C10)", num(114)},
      {"=VAR(C3:C10)", num(142.5)},
      {"=AVEDEV(C3:C10)", num(9.2)},
      {"=LARGE(C3:C10,1)", num(95)},
      {"=LARGE(C3:C10,3)", num(90)},
      {"=LARGE(C3:C10,4)", num(80)},
      {"=SMALL(C3:C10,1)", num(65)},
      {"=SMALL(C3:C10,5)", num(95)},
      {"=SMALL(C3:C10,2.7)", num(80)},  // a fractional k is truncated
      {"=SMALL(C3:C10,0.5)", err(ErrorCode::Num)},
      {"=SMALL(C3:C10,6)", err(ErrorCode::Num)},
      {"=LARGE(C3:C10,0)", err(ErrorCode::Num)},
      {"=AVERAGE(C:C)", num(84)},
      {"=AVERAGE(C3:C10,96)", num(86)},
  });
  expectNear({
      {"=STDEVP(C3:C10)", std::sqrt(114.0)},
      {"=STDEV(C3:C10)", std::sqrt(142.5)},
  });
}

TEST_F(StatisticalFunctions, DirectArgumentsCountNumberTextsAndBooleans) {
  expectAll({
      {"=AVERAGE(2,\"4\",TRUE,FALSE)", num(1.75)},
      {"=MAX(1,\"7\",TRUE)", num(7)},
      {"=MIN(3,FALSE)", num(0)},
      {"=MAX(\"abc\",1)", err(ErrorCode::Value)},
      {"=AVERAGE(C7)", err(ErrorCode::Div0)},  // a text cell is a reference: skipped
      {"=MEDIAN(1,2,3,4)", num(2.5)},
      {"=MODE(3,3,2,2)", num(3)},  // equally frequent: the one met first
      {"=MODE(1,2,3)", err(ErrorCode::NA)},
      {"=VARP(5)", num(0)},
      {"=LARGE(5,1)", num(5)},
  });
}

TEST_F(StatisticalFunctions, NoNumbersAtAll) {
  expectAll({
      {"=MAX(Z1:Z9)", num(0)},
      {"=MIN(Z1:Z9)", num(0)},
      {"=AVERAGE(Z1:Z9)", err(ErrorCode::Div0)},
      {"=DEVSQ(Z1:Z9)", err(ErrorCode::Num)},
      {"=AVEDEV(Z1:Z9)", err(ErrorCode::Num)},
      {"=MEDIAN(Z1:Z9)", err(ErrorCode::Num)},
      {"=MODE(Z1:Z9)", err(ErrorCode::NA)},
      {"=STDEV(5)", err(ErrorCode::Div0)},
      {"=VAR(Z1:Z9)", err(ErrorCode::Div0)},
      {"=STDEVP(Z1:Z9)", err(ErrorCode::Div0)},
      {"=LARGE(Z1:Z9,1)", err(ErrorCode::Num)},
      {"=COUNT(Z1:Z9)", num(0)},
  });
}

TEST_F(StatisticalFunctions, ErrorsPropagateExceptInTheCounts) {
  sheet.setValue({3, 4}, err(ErrorCode::NA));  // D3
  sheet.setValue({4, 4}, num(5));              // D4
  expectAll({
      {"=AVERAGE(D3:D4)", err(ErrorCode::NA)},
      {"=MAX(D3:D4)", err(ErrorCode::NA)},
      {"=STDEV(D3:D4)", err(ErrorCode::NA)},
      {"=AVEDEV(C3:C10,1/0)", err(ErrorCode::Div0)},
      {"=COUNT(D3:D4)", num(1)},
      {"=COUNT(1,\"2\",TRUE,\"x\",1/0)", num(3)},
      {"=COUNTA(D3:D4)", num(2)},
      {"=COUNTA(1/0,\"\")", num(2)},
  });
}

TEST_F(StatisticalFunctions, CountsOfCells) {
  sheet.setFormula({3, 5}, "=\"\"", Notation::A1);  // E3: a formula giving the empty text
  sheet.setValue({4, 5}, num(0));                   // E4; E5 is blank
  expectAll({
      {"=COUNT(C3:C10)", num(5)},
      {"=COUNTA(C3:C10)", num(7)},
      {"=COUNTBLANK(C3:C10)", num(1)},
      {"=COUNTA(E3:E5)", num(2)},      // the empty text counts as a value
      {"=COUNTBLANK(E3:E5)", num(2)},  // and as blank
      {"=COUNTBLANK(E:E)", num(1048575)},
      {"=COUNT(1,)", num(2)},  // a missing argument is the number 0
  });
}

}  // namespace
}  // namespace tallowin::engine::testing
