// LEN, LEFT, RIGHT, MID, TRIM and CONCATENATE, counting characters (code
// points), not bytes.
#include "functions_test_support.h"

namespace tallowin::engine::testing {
namespace {

class TextFunctions : public FunctionSheet {};

TEST_F(TextFunctions, LengthsAndPiecesCountCharacters) {
  sheet.setValue({1, 1}, Value("张三丰"));
  expectAll({
      {"=LEN(\"张三\")", num(2)},
      {"=LEN(A1)", num(3)},
      {"=LEN(150)", num(3)},
      {"=LEN(Z99)", num(0)},
      {"=LEN(TRUE)", num(4)},
      {"=LEFT(\"张三丰\",2)", Value("张三")},
      {"=LEFT(A1)", Value("张")},
      {"=LEFT(\"abc\",10)", Value("abc")},
      {"=LEFT(\"abc\",0)", Value("")},
      {"=LEFT(\"abc\",-1)", err(ErrorCode::Value)},
      {"=RIGHT(A1,2)", Value("三丰")},
      {"=RIGHT(\"abc\")", Value("c")},
      {"=RIGHT(\"abc\",5)", Value("abc")},
      {"=MID(A1,2,1)", Value("三")},
      {"=MID(\"abcdef\",3,2)", Value("cd")},
      {"=MID(\"abc\",2,10)", Value("bc")},
      {"=MID(\"abc\",5,2)", Value("")},
      {"=MID(\"abc\",0,1)", err(ErrorCode::Value)},
      {"=MID(\"abc\",1,-1)", err(ErrorCode::Value)},
      {"=LEFT(1234.5,3)", Value("123")},
      {"=LEN(1/0)", err(ErrorCode::Div0)},
  });
}

TEST_F(TextFunctions, TrimAndConcatenate) {
  sheet.setValue({1, 1}, num(95));
  expectAll({
      {"=TRIM(\"  张  三   丰 \")", Value("张 三 丰")},
      {"=TRIM(\"a\tb \")", Value("a\tb")},  // only the space is trimmed
      {"=TRIM(\"   \")", Value("")},
      {"=CONCATENATE(\"a\",1,TRUE)", Value("a1TRUE")},
      {"=CONCATENATE(\"李四\",A1,\"分\")", Value("李四95分")},
      {"=CONCATENATE(Z99,\"x\")", Value("x")},
      {"=CONCATENATE(\"a\",1/0)", err(ErrorCode::Div0)},
      {"=CONCATENATE(0.1+0.2)", Value("0.3")},
  });
}

}  // namespace
}  // namespace tallowin::engine::testing
