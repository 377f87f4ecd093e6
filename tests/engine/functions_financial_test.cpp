// PV, FV, PMT, IPMT, PPMT, NPER, RATE, NPV and IRR: the worked examples of
// the spreadsheet's documentation (to the cent they give), the rate-zero
// forms and the errors.
#include "functions_test_support.h"

namespace tallowin::engine::testing {
namespace {

class FinancialFunctions : public FunctionSheet {};

TEST_F(FinancialFunctions, AnnuitiesAsDocumented) {
  expectNear(
      {
          {"=PMT(8%/12,10,10000)", -1037.03},
          {"=PMT(6%/12,18*12,0,50000)", -129.08},
          {"=FV(6%/12,10,-200,-500,1)", 2581.40},
          {"=FV(12%/12,12,-1000)", 12682.50},
          {"=PV(8%/12,12*20,500,,0)", -59777.15},
          {"=IPMT(10%/12,1,3*12,8000)", -66.67},
          {"=IPMT(10%,3,3,8000)", -292.45},
          {"=PPMT(10%/12,1,2*12,2000)", -75.62},
          {"=PPMT(8%,10,10,200000)", -27598.05},
          {"=NPV(10%,-10000,3000,4200,6800)", 1188.44},
      },
      0.005);
  expectNear(
      {
          {"=NPER(12%/12,-100,-1000,10000,1)", 59.6738657},
          {"=RATE(4*12,-200,8000)", 0.00770147},
          {"=IRR({-70000,12000,15000,18000,21000,26000})", 0.08663095},
          {"=IRR({-70000,12000,15000,18000,21000})", -0.02124485},
          {"=IRR({-70000,12000,15000},-10%)", -0.44350694},
      },
      1e-7);
}

// What holds whatever the numbers: the parts of a payment add up to it, a
// payment at the start of a period has no interest in the first, and a rate
// found by RATE gives back the payment.
TEST_F(FinancialFunctions, PaymentsAgreeWithEachOther) {
  expectNear({
      {"=IPMT(5%/12,7,60,50000)+PPMT(5%/12,7,60,50000)-PMT(5%/12,60,50000)", 0},
      {"=IPMT(5%/12,1,60,50000,0,1)", 0},
      {"=PMT(RATE(60,-900,40000),60,40000)", -900},
      {"=PV(RATE(60,-900,40000),60,-900)", 40000},
      {"=NPER(5%/12,PMT(5%/12,60,50000),50000)", 60},
      {"=FV(0,10,-100,-1000)", 2000},
      {"=PV(0,10,-100)", 1000},
      {"=PMT(0,10,1000)", -100},
      {"=NPER(0,-100,1000)", 10},
      {"=RATE(10,-100,1000)", 0},
      {"=NPV(0.1,{100,200},\"300\")", 100 / 1.1 + 200 / 1.21 + 300 / 1.331},
  });
}

TEST_F(FinancialFunctions, Errors) {
  sheet.setValue({1, 1}, num(-100));
  sheet.setValue({2, 1}, Value("缺"));
  sheet.setValue({3, 1}, num(150));
  expectAll({
      {"=PMT(5%,0,1000)", err(ErrorCode::Num)},
      {"=IPMT(5%,0,10,1000)", err(ErrorCode::Num)},
      {"=IPMT(5%,11,10,1000)", err(ErrorCode::Num)},
      {"=PPMT(5%,11,10,1000)", err(ErrorCode::Num)},
      {"=NPER(5%,-10,1000)", err(ErrorCode::Num)},  // the payment never covers the interest
      {"=NPER(0,0,1000)", err(ErrorCode::Num)},
      {"=RATE(10,100,1000)", err(ErrorCode::Num)},  // receiving both ways: no rate
      {"=IRR({100,200})", err(ErrorCode::Num)},
      {"=NPV(-1,100)", err(ErrorCode::Div0)},
      {"=PV(\"x\",10,100)", err(ErrorCode::Value)},
      {"=FV(5%,10,1/0)", err(ErrorCode::Div0)},
  });
  expectNear({
      {"=NPV(10%,A1:A3)", -100 / 1.1 + 150 / 1.21},  // a range's text is passed over
      {"=IRR(A1:A3)", 0.5},
  });
}

}  // namespace
}  // namespace tallowin::engine::testing
