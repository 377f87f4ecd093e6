// Where the spreadsheet's rules differ from LibreOffice's, so the
// LibreOffice-made fixtures (tests/fixtures/functions/) leave the case out:
// the results here are the spreadsheet's documented ones. And TODAY, NOW and
// RAND from sources the test controls.
#include "engine/Volatile.h"
#include "functions_test_support.h"

namespace tallowin::engine::testing {
namespace {

class SpreadsheetRules : public FunctionSheet {};

TEST_F(SpreadsheetRules, BadArgumentsGiveTheSpreadsheetsError) {
  expectAll({
      {"=LN(0)", err(ErrorCode::Num)},
      {"=LOG(-1)", err(ErrorCode::Num)},
      {"=LOG(10,1)", err(ErrorCode::Div0)},
      {"=QUOTIENT(1,0)", err(ErrorCode::Div0)},
      {"=GCD(-2,4)", err(ErrorCode::Num)},
      {"=ATAN2(0,0)", err(ErrorCode::Div0)},
      {"=POWER(-8,1/3)", err(ErrorCode::Num)},
      {"=POWER(0,-1)", err(ErrorCode::Div0)},
      {"=MROUND(10,-3)", err(ErrorCode::Num)},
      {"=PRODUCT(\"2\",TRUE)", num(2)},
      {"=FLOOR(-2.5,2)", num(-4)},
      {"=FLOOR(-2.5,-2)", num(-2)},
      {"=FLOOR(2.5,-2)", err(ErrorCode::Num)},
      {"=FLOOR(5,0)", err(ErrorCode::Div0)},
      {"=FLOOR(0.3,0.1)", num(0.3)},
      {"=CEILING(-2.5,2)", num(-2)},
      {"=CEILING(-2.5,-2)", num(-4)},
      {"=CEILING(2.5,-2)", err(ErrorCode::Num)},
      {"=SWITCH(\"1\",1,\"num\",\"1\",\"text\")", Value("text")},
  });
}

TEST_F(SpreadsheetRules, DatesOfThe1900System) {
  expectAll({
      {"=DATE(1900,2,29)", num(60)},  // the day the system counts although it never was
      {"=DATE(1900,3,1)", num(61)},
      {"=DATE(1900,1,0)", num(0)},
      {"=DATE(24,1,1)", num(8767)},  // 1924
      {"=DATE(10000,1,1)", err(ErrorCode::Num)},
      {"=DATE(-1,1,1)", err(ErrorCode::Num)},
      {"=DAY(60)", num(29)},
      {"=MONTH(60)", num(2)},
      {"=DAY(0)", num(0)},
      {"=YEAR(1)", num(1900)},
      {"=WEEKDAY(1)", num(1)},  // the system's 1900-01-01 is a Sunday
      {"=YEAR(-1)", err(ErrorCode::Num)},
      {"=TIME(-1,0,0)", err(ErrorCode::Num)},
      {"=WEEKDAY(45536,4)", err(ErrorCode::Num)},
      {"=DATEDIF(45536,45170,\"D\")", err(ErrorCode::Num)},
      {"=DATEDIF(45170,45536,\"W\")", err(ErrorCode::Num)},
      {"=DATEVALUE(\"2024/2/29\")", num(45351)},
      {"=DATEVALUE(\"2024年9月1日\")", num(45536)},
      {"=EOMONTH(45351,-1)", num(45322)},  // from 2024-02-29 to 2024-01-31
  });
}

// TODAY, NOW and RAND are computed once per generation: reading again gives
// the same value; a recalculation asks the sources again.
TEST_F(SpreadsheetRules, VolatileFunctionsRecomputeWithTheWorkbook) {
  double clock = 45536.75;  // 2024-09-01 18:00
  double chance = 0.25;
  book.volatileSources().now = [&] { return clock; };
  book.volatileSources().random = [&] { return chance; };
  sheet.setFormula({1, 1}, "=TODAY()", Notation::A1);
  sheet.setFormula({1, 2}, "=NOW()", Notation::A1);
  sheet.setFormula({1, 3}, "=RAND()", Notation::A1);
  sheet.setFormula({1, 4}, "=RANDBETWEEN(1,4)", Notation::A1);
  EXPECT_EQ(sheet.value({1, 1}), num(45536));
  EXPECT_EQ(sheet.value({1, 2}), num(45536.75));
  EXPECT_EQ(sheet.value({1, 3}), num(0.25));
  EXPECT_EQ(sheet.value({1, 4}), num(2));
  clock = 45537.5;
  chance = 0.99;
  EXPECT_EQ(sheet.value({1, 1}), num(45536));  // no change, no recomputation
  book.recalculate();
  EXPECT_EQ(sheet.value({1, 1}), num(45537));
  EXPECT_EQ(sheet.value({1, 3}), num(0.99));
  EXPECT_EQ(sheet.value({1, 4}), num(4));
  EXPECT_EQ(eval("=RANDBETWEEN(5,1)"), err(ErrorCode::Num));
}

// LibreOffice keeps a boolean cell as the number 1; the spreadsheet passes it
// over wherever a range's numbers are read. B1:B4 = 90, TRUE, -2.5, blank.
TEST_F(SpreadsheetRules, BooleanCellsAreNoNumbers) {
  setColumn(2, 1, {num(90), Value(true), num(-2.5)});
  setColumn(3, 1, {num(1), num(2), num(3), num(4)});
  expectAll({
      {"=SUMPRODUCT(B1:B4)", num(87.5)},
      {"=SUMIFS(B1:B4,C1:C4,\">0\")", num(87.5)},
      {"=PERCENTILE(B1:B4,0.5)", num(43.75)},
      {"=GEOMEAN(B1:B4)", err(ErrorCode::Num)},  // -2.5
      {"=SLOPE(B1:B3,C1:C3)", num(-46.25)},      // the pair (TRUE, 2) takes no part
      {"=ISEVEN(B4)", Value(true)},              // a blank cell is 0
  });
}

TEST_F(SpreadsheetRules, StatisticalArgumentsOutOfBounds) {
  setColumn(2, 1, {num(45), num(60), num(60), num(72), num(80), num(80), num(95)});
  expectAll({
      {"=PERCENTILE(B1:B7,1.5)", err(ErrorCode::Num)},
      {"=PERCENTILE.EXC(B1:B7,0.9)", err(ErrorCode::Num)},  // beyond 7/8
      {"=QUARTILE(B1:B7,5)", err(ErrorCode::Num)},
      {"=QUARTILE.EXC(B1:B7,0)", err(ErrorCode::Num)},
      {"=TRIMMEAN(B1:B7,1)", err(ErrorCode::Num)},
      {"=PERCENTRANK.EXC(B1:B7,100)", err(ErrorCode::NA)},
      {"=PERCENTRANK.INC(B1:B7,75)", num(0.562)},  // 0.5625 truncated
      {"=MODE.SNGL(1,2,3)", err(ErrorCode::NA)},
      {"=SLOPE({1,2},{1,2,3})", err(ErrorCode::NA)},
      {"=AVERAGEA(1,TRUE,\"3\")", num(5.0 / 3)},
      {"=NORM.DIST(1,0,0,TRUE)", err(ErrorCode::Num)},
      {"=NORM.INV(0,75,10)", err(ErrorCode::Num)},
      {"=NORM.S.INV(1)", err(ErrorCode::Num)},
      {"=STANDARDIZE(1,0,0)", err(ErrorCode::Num)},
      {"=SQRT(-2.5)", err(ErrorCode::Num)},
      {"=LN(B8)", err(ErrorCode::Num)},
  });
}

TEST_F(SpreadsheetRules, TextFunctionsEdgeCases) {
  sheet.setValue({1, 2}, Value(true));  // B1
  expectAll({
      {"=CONCAT(\"张三\",B1)", Value("张三TRUE")},
      {"=TEXTJOIN(\"-\",TRUE,B1:B2)", Value("TRUE")},
      {"=UPPER(B1)", Value("TRUE")},
      {"=FIND(\"\",\"abc\",2)", num(2)},
      {"=CHAR(0)", err(ErrorCode::Value)},
      {"=UNICHAR(0)", err(ErrorCode::Value)},
      {"=CODE(\"\")", err(ErrorCode::Value)},
      {"=NUMBERVALUE(\" 3 000 \")", num(3000)},
      {"=NUMBERVALUE(\"\")", num(0)},
      {"=NUMBERVALUE(\"1,5\")", num(15)},
      {"=TEXT(1/3,\"General\")", Value("0.333333333")},
  });
}

TEST_F(SpreadsheetRules, FinancialErrors) {
  expectAll({
      {"=IPMT(5%,0,10,1000)", err(ErrorCode::Num)},
      {"=IPMT(5%,11,10,1000)", err(ErrorCode::Num)},
      {"=IRR({100,200})", err(ErrorCode::Num)},
  });
  expectNear({{"=RATE(10,-100,1000,0,0,0.5)", 0}}, 1e-12);
}

}  // namespace
}  // namespace tallowin::engine::testing
