// IF, IFERROR, AND, OR, NOT and the IS functions.
#include "functions_test_support.h"

namespace tallowin::engine::testing {
namespace {

class LogicalFunctions : public FunctionSheet {
 protected:
  void SetUp() override {
    // A1:A4 = 1, 2, 3, "x"; B1:B3 = "text", TRUE, blank; C1 = "" from a formula
    setColumn(1, 1, {num(1), num(2), num(3), Value("x")});
    setColumn(2, 1, {Value("text"), Value(true)});
    sheet.setFormula({1, 3}, "=\"\"", Notation::A1);
  }
};

TEST_F(LogicalFunctions, IfComputesTheBranchTaken) {
  expectAll({
      {"=IF(TRUE,1,2)", num(1)},
      {"=IF(0,1,2)", num(2)},
      {"=IF(\"true\",1,2)", num(1)},
      {"=IF(FALSE,1)", Value(false)},  // no third argument at all
      {"=IF(TRUE,,2)", num(0)},        // an empty branch is 0
      {"=IF(FALSE,1,)", num(0)},
      {"=IF(TRUE,1,1/0)", num(1)},
      {"=IF(FALSE,1/0,\"b\")", Value("b")},
      {"=IF(\"abc\",1,2)", err(ErrorCode::Value)},
      {"=IF(1/0,1,2)", err(ErrorCode::Div0)},
      {"=SUM(IF(TRUE,A1:A3,A1))", num(6)},  // a branch can be a range
      {"=if(A1>0,\"正\",\"负\")", Value("正")},
  });
}

TEST_F(LogicalFunctions, IfErrorCatchesEveryError) {
  expectAll({
      {"=IFERROR(1/0,\"x\")", Value("x")},
      {"=IFERROR(#N/A,0)", num(0)},
      {"=IFERROR(A4+1,-1)", num(-1)},
      {"=IFERROR(5,\"x\")", num(5)},
      {"=IFERROR(1/0,)", num(0)},
      {"=SUM(IFERROR(A1,0),A2)", num(3)},
  });
}

TEST_F(LogicalFunctions, AndOrOverValuesAndRanges) {
  expectAll({
      {"=AND(TRUE,1)", Value(true)},
      {"=AND(TRUE,0)", Value(false)},
      {"=AND(A1:A4)", Value(true)},         // the text "x" takes no part
      {"=AND(B1:B3)", Value(true)},         // nor "text" or the blank
      {"=AND(B1)", err(ErrorCode::Value)},  // no logical value at all
      {"=AND(\"abc\")", err(ErrorCode::Value)},
      {"=AND(\"TRUE\",1)", Value(true)},
      {"=AND(1,1/0)", err(ErrorCode::Div0)},
      {"=OR(FALSE,0)", Value(false)},
      {"=OR(FALSE,A1:A4)", Value(true)},
      {"=OR(B1,Z1:Z9)", err(ErrorCode::Value)},
      {"=NOT(TRUE)", Value(false)},
      {"=NOT(0)", Value(true)},
      {"=NOT(Z99)", Value(true)},
      {"=NOT(\"x\")", err(ErrorCode::Value)},
  });
}

TEST_F(LogicalFunctions, IsFunctionsTestTheKind) {
  expectAll({
      {"=ISNUMBER(A1)", Value(true)},
      {"=ISNUMBER(\"1\")", Value(false)},
      {"=ISNUMBER(A4)", Value(false)},
      {"=ISTEXT(A4)", Value(true)},
      {"=ISTEXT(C1)", Value(true)},  // the empty text is a text
      {"=ISTEXT(1)", Value(false)},
      {"=ISBLANK(Z99)", Value(true)},
      {"=ISBLANK(C1)", Value(false)},
      {"=ISBLANK(\"\")", Value(false)},
      {"=ISERROR(1/0)", Value(true)},
      {"=ISERROR(#N/A)", Value(true)},
      {"=ISERROR(A1)", Value(false)},
      {"=ISNUMBER(1/0)", Value(false)},
  });
}

}  // namespace
}  // namespace tallowin::engine::testing
