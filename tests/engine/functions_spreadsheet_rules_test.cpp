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

}  // namespace
}  // namespace tallowin::engine::testing
