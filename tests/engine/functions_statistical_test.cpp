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

// The A-forms read the text "缺考" as 0 and TRUE as 1: 95 90 90 80 0 1 65.
TEST_F(StatisticalFunctions, AFormsCountTextsAndBooleansOfARange) {
  expectAll({
      {"=MAXA(C3:C10)", num(95)},
      {"=MINA(C3:C10)", num(0)},
      {"=MINA(C3:C6,C8)", num(1)},
      {"=MAXA(C7)", num(0)},
      {"=AVERAGEA(C9)", err(ErrorCode::Div0)},  // a blank cell is passed over still
      {"=AVERAGEA(1,TRUE,\"3\")", num(5.0 / 3)},
      {"=MAXA(\"x\",1)", err(ErrorCode::Value)},  // a text written as an argument is not 0
      {"=MINA(C3:C10,1/0)", err(ErrorCode::Div0)},
  });
  expectNear({
      {"=AVERAGEA(C3:C10)", 421.0 / 7},
      {"=VARA(C3:C10)", 1755.142857142857},
      {"=VARPA(C3:C10)", 1504.408163265306},
      {"=STDEVA(C3:C10)", 41.89442513202511},
      {"=STDEVPA(C3:C10)", std::sqrt(1504.408163265306)},
  });
}

TEST_F(StatisticalFunctions, NewNamesOfTheOldFunctions) {
  expectAll({
      {"=VAR.S(C3:C10)", num(142.5)},
      {"=VAR.P(C3:C10)", num(114)},
      {"=MODE.SNGL(C3:C10)", num(90)},
      {"=STDEV.S(7)", err(ErrorCode::Div0)},
      {"=STDEV.P(7)", num(0)},
  });
  expectNear({{"=STDEV.S(C3:C10)", std::sqrt(142.5)}, {"=STDEV.P(C3:C10)", std::sqrt(114.0)}});
}

// Sorted numbers 65 80 90 90 95: INC puts them at 0 .25 .5 .75 1, EXC at
// 1/6 .. 5/6.
TEST_F(StatisticalFunctions, PercentilesAndQuartiles) {
  expectAll({
      {"=PERCENTILE(C3:C10,0)", num(65)},
      {"=PERCENTILE(C3:C10,1)", num(95)},
      {"=PERCENTILE.INC(C3:C10,0.25)", num(80)},
      {"=PERCENTILE(C3:C10,0.1)", num(71)},
      {"=PERCENTILE.EXC(C3:C10,0.25)", num(72.5)},
      {"=PERCENTILE.EXC(C3:C10,0.5)", num(90)},
      {"=PERCENTILE.EXC(C3:C10,0.1)", err(ErrorCode::Num)},  // below 1/6
      {"=PERCENTILE.EXC(C3:C10,0)", err(ErrorCode::Num)},
      {"=PERCENTILE(C3:C10,1.1)", err(ErrorCode::Num)},
      {"=PERCENTILE(C3:C10,-0.1)", err(ErrorCode::Num)},
      {"=PERCENTILE(C9,0.5)", err(ErrorCode::Num)},  // no numbers
      {"=PERCENTILE(C3:C10,\"x\")", err(ErrorCode::Value)},
      {"=PERCENTILE({4,1,3,2},0.5)", num(2.5)},
      {"=QUARTILE(C3:C10,1)", num(80)},
      {"=QUARTILE(C3:C10,1.9)", num(80)},  // truncated
      {"=QUARTILE.INC(C3:C10,4)", num(95)},
      {"=QUARTILE(C3:C10,5)", err(ErrorCode::Num)},
      {"=QUARTILE.EXC(C3:C10,1)", num(72.5)},
      {"=QUARTILE.EXC(C3:C10,3)", num(92.5)},
      {"=QUARTILE.EXC(C3:C10,0)", err(ErrorCode::Num)},
      {"=QUARTILE.EXC(C3:C10,4)", err(ErrorCode::Num)},
      {"=PERCENTRANK.INC(C3:C10,80)", num(0.25)},
      {"=PERCENTRANK.EXC(C3:C10,80)", num(0.333)},
      {"=PERCENTRANK.EXC(C3:C10,65)", num(0.166)},  // truncated, not rounded
      {"=PERCENTRANK.EXC(C3:C10,95,2)", num(0.83)},
      {"=PERCENTRANK.EXC(C3:C10,85)", num(0.416)},  // halfway between 80 and 90
      {"=PERCENTRANK.EXC(C3:C10,100)", err(ErrorCode::NA)},
  });
}

TEST_F(StatisticalFunctions, GeometricHarmonicAndTrimmedMeans) {
  expectAll({
      {"=GEOMEAN(4,9)", num(6)},
      {"=GEOMEAN(1,-1)", err(ErrorCode::Num)},
      {"=GEOMEAN(C9)", err(ErrorCode::Num)},
      {"=HARMEAN(1,2,4)", num(12.0 / 7)},
      {"=HARMEAN(C3:C10,0)", err(ErrorCode::Num)},
      {"=TRIMMEAN(C3:C10,0.4)", num(260.0 / 3)},  // one number off each end
      {"=TRIMMEAN(C3:C10,0.3)", num(84)},         // 1.5 numbers round down to none
      {"=TRIMMEAN(C3:C10,1)", err(ErrorCode::Num)},
      {"=TRIMMEAN(C3:C10,-0.1)", err(ErrorCode::Num)},
      {"=TRIMMEAN(C9,0.1)", err(ErrorCode::Num)},
  });
  expectNear({{"=GEOMEAN(C3:C10)", 83.26114779690829}, {"=GEOMEAN(1E300,1E300)/1E300", 1}});
}

// x in E3:E8 = 1 2 3 4 5 "缺考", y in F3:F8 = 2 4 5 4 5 7: the text's pair
// takes no part. Fitted line y = 0.6x + 2.2.
TEST_F(StatisticalFunctions, PairedStatistics) {
  setColumn(5, 3, {num(1), num(2), num(3), num(4), num(5), Value("缺考")});
  setColumn(6, 3, {num(2), num(4), num(5), num(4), num(5), num(7)});
  sheet.setValue({3, 7}, err(ErrorCode::NA));  // G3
  expectNear({
      {"=SLOPE(F3:F8,E3:E8)", 0.6},
      {"=INTERCEPT(F3:F8,E3:E8)", 2.2},
      {"=FORECAST(6,F3:F8,E3:E8)", 5.8},
      {"=FORECAST.LINEAR(0,F3:F8,E3:E8)", 2.2},
      {"=CORREL(E3:E8,F3:F8)", std::sqrt(0.6)},
      {"=CORREL({1,2,3},{3,2,1})", -1},
      {"=SLOPE({2,4,6},{1,2,3})", 2},
      {"=SLOPE(F3:F7*2,E3:E7)", 1.2},  // the arguments are computed element by element
      {"=CORREL(E3:E7,-F3:F7)", -std::sqrt(0.6)},
  });
  expectAll({
      {"=CORREL(E3:E8,F3:F7)", err(ErrorCode::NA)},
      {"=SLOPE({1,1},{2,2})", err(ErrorCode::Div0)},
      {"=CORREL({1,2,3},{1,1,1})", err(ErrorCode::Div0)},
      {"=INTERCEPT(E9:E10,F9:F10)", err(ErrorCode::Div0)},  // no pairs
      {"=SLOPE(F3:F5,G3:G5)", err(ErrorCode::NA)},
      {"=FORECAST(\"x\",F3:F8,E3:E8)", err(ErrorCode::Value)},
  });
}

TEST_F(StatisticalFunctions, NormalDistribution) {
  expectNear(
      {
          {"=NORM.S.DIST(1.96,TRUE)", 0.9750021048517796},
          {"=NORM.S.DIST(0,FALSE)", 0.3989422804014327},
          {"=NORM.DIST(85,75,10,TRUE)", 0.8413447460685429},
          {"=NORMDIST(85,75,10,FALSE)", 0.024197072451914336},
          {"=NORM.S.DIST(-40,TRUE)", 0},
          {"=NORM.S.INV(0.975)", 1.9599639845400536},
          {"=NORM.S.INV(0.3)", -0.5244005127080407},
          {"=NORM.S.INV(0.001)", -3.090232306167813},
          {"=NORMSINV(1E-10)", -6.361340902404056},
          {"=NORM.S.INV(0.5)", 0},
          {"=NORM.INV(0.9,75,10)", 87.815515655446},
          {"=NORM.INV(NORM.DIST(62,75,10,TRUE),75,10)", 62},
          {"=STANDARDIZE(85,75,10)", 1},
      },
      1e-12);
  expectAll({
      {"=NORM.S.INV(0)", err(ErrorCode::Num)},
      {"=NORM.S.INV(1)", err(ErrorCode::Num)},
      {"=NORM.INV(0.5,75,0)", err(ErrorCode::Num)},
      {"=NORM.DIST(1,0,-1,TRUE)", err(ErrorCode::Num)},
      {"=STANDARDIZE(1,0,0)", err(ErrorCode::Num)},
      {"=NORM.DIST(\"x\",0,1,TRUE)", err(ErrorCode::Value)},
      {"=NORM.S.DIST(1,\"x\")", err(ErrorCode::Value)},
  });
}

// Bands of 95 90 90 80 65 (C3:C10) at 60, 80 and 90: none up to 60, 65 and
// 80 up to 80, the two 90s up to 90, 95 above.
TEST_F(StatisticalFunctions, FrequencyCountsBands) {
  setColumn(5, 1, {num(60), num(80), num(90)});  // E1:E3
  expectAll({
      {"=FREQUENCY(C3:C10,E1:E3)", num(0)},  // a cell shows the first count
      {"=SUMPRODUCT(FREQUENCY(C3:C10,E1:E3)*{1;10;100;1000})", num(0 + 20 + 200 + 1000)},
      {"=SUMPRODUCT(FREQUENCY(C3:C10,{90,60,80})*{1;10;100;1000})", num(2 + 0 + 200 + 1000)},  // bins where they stand
      {"=SUMPRODUCT(FREQUENCY(C3:C10,E9))", num(5)},  // no bins: one count of all
      {"=ROWS(FREQUENCY(C3:C10,E1:E3))", num(4)},
      {"=FREQUENCY(C3:C10*1,E1:E3)", err(ErrorCode::Value)},  // the text "缺考" times 1
      {"=FREQUENCY(1/0,E1:E3)", err(ErrorCode::Div0)},
  });
}

}  // namespace
}  // namespace tallowin::engine::testing
