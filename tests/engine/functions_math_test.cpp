// SUM, SQRT, ABS, INT and the decimal rounding of ROUND, ROUNDUP, ROUNDDOWN.
#include "functions_test_support.h"

namespace tallowin::engine::testing {
namespace {

class MathFunctions : public FunctionSheet {};

TEST_F(MathFunctions, SumReadsReferencesAndDirectValuesDifferently) {
  // A1:A6 = 10, "20", TRUE, blank, 2.5, "abc"
  setColumn(1, 1, {num(10), Value("20"), Value(true), Value(), num(2.5), Value("abc")});
  sheet.setValue({1, 2}, err(ErrorCode::NA));
  expectAll({
      {"=SUM(1,\"2\",TRUE)", num(4)},  // direct: number texts and booleans count
      {"=SUM(A1:A6)", num(12.5)},      // in a range only the numbers count
      {"=SUM(A1:A6,5)", num(17.5)},
      {"=SUM(A2,A3)", num(0)},  // single cells are references too
      {"=SUM(\"abc\")", err(ErrorCode::Value)},
      {"=SUM(1,)", num(1)},                 // a missing argument is 0
      {"=SUM(A1:B1)", err(ErrorCode::NA)},  // errors in a range propagate
      {"=SUM(1/0,A1)", err(ErrorCode::Div0)},
      {"=SUM(Z1:Z99)", num(0)},
      {"=SUM(A:A)", num(12.5)},
      {"=sum(1,2)", num(3)},  // names are caseless
  });
}

TEST_F(MathFunctions, RoundSendsDecimalHalvesAwayFromZero) {
  expectAll({
      {"=ROUND(1.005,2)", num(1.01)},  // binary 1.00499999999999989…
      {"=ROUND(2.675,2)", num(2.68)},  // binary 2.67499999999999982…
      {"=ROUND(-2.5,0)", num(-3)},
      {"=ROUND(2.5,0)", num(3)},
      {"=ROUND(0.5,0)", num(1)},
      {"=ROUND(-1.005,2)", num(-1.01)},
      {"=ROUND(1.2345,3)", num(1.235)},
      {"=ROUND(72.45,1)", num(72.5)},
      {"=ROUND(1234.5678,-2)", num(1200)},
      {"=ROUND(1250,-2)", num(1300)},
      {"=ROUND(4.9,-1)", num(0)},
      {"=ROUND(123,5)", num(123)},
      {"=ROUND(1E-20,2)", num(0)},
      {"=ROUND(2.567,1.9)", num(2.6)},  // digits are truncated
      {"=ROUND(\"2.5\",0)", num(3)},
      {"=ROUND(2.5,)", num(3)},
      {"=ROUND(1/0,1)", err(ErrorCode::Div0)},
      {"=ROUND(\"x\",1)", err(ErrorCode::Value)},
      {"=ROUND(1.5,\"x\")", err(ErrorCode::Value)},
      {"=ROUND(1E308*10,0)", err(ErrorCode::Num)},
  });
}

TEST_F(MathFunctions, RoundUpAndDownWorkOnTheDecimalValue) {
  expectAll({
      {"=ROUNDUP(3.2,0)", num(4)},
      {"=ROUNDUP(-3.2,0)", num(-4)},
      {"=ROUNDUP(3.14159,3)", num(3.142)},
      {"=ROUNDUP(31415.92654,-2)", num(31500)},
      {"=ROUNDUP(1.1,1)", num(1.1)},      // 1.1 × 10 is 11.000000000000002 in binary
      {"=ROUNDUP(0.1+0.2,1)", num(0.3)},  // 0.30000000000000004 reads as 0.3
      {"=ROUNDUP(0.001,0)", num(1)},
      {"=ROUNDDOWN(3.7,0)", num(3)},
      {"=ROUNDDOWN(-3.9,0)", num(-3)},
      {"=ROUNDDOWN(3.14159,3)", num(3.141)},
      {"=ROUNDDOWN(31415.92654,-2)", num(31400)},
      {"=ROUNDDOWN(4.35,2)", num(4.35)},  // 4.35 × 100 is 434.99999999999994 in binary
      {"=ROUNDDOWN(0.999,0)", num(0)},
  });
}

TEST_F(MathFunctions, FunctionsOfOneNumber) {
  sheet.setValue({1, 1}, Value("16"));
  expectAll({
      {"=INT(-2.5)", num(-3)},
      {"=INT(2.9)", num(2)},
      {"=INT(\"3.7\")", num(3)},
      {"=ABS(-3)", num(3)},
      {"=ABS(TRUE)", num(1)},
      {"=SQRT(16)", num(4)},
      {"=SQRT(A1)", num(4)},  // a number text in a cell reads as its number
      {"=SQRT(Z99)", num(0)},
      {"=SQRT(-1)", err(ErrorCode::Num)},
      {"=SQRT(\"abc\")", err(ErrorCode::Value)},
      {"=SQRT(1/0)", err(ErrorCode::Div0)},
      {"=ABS(#N/A)", err(ErrorCode::NA)},
  });
}

}  // namespace
}  // namespace tallowin::engine::testing
