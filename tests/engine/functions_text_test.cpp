// The text functions, counting characters (code points), not bytes, and
// changing case beyond ASCII.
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

// A1:C2 = 张三 / 李四 in A, blank / "" in B, 95 / TRUE in C.
TEST_F(TextFunctions, ConcatAndTextJoinTakeRanges) {
  sheet.setValue({1, 1}, Value("张三"));
  sheet.setValue({2, 1}, Value("李四"));
  sheet.setFormula({2, 2}, "=\"\"", Notation::A1);
  sheet.setValue({1, 3}, num(95));
  sheet.setValue({2, 3}, Value(true));
  expectAll({
      {"=CONCAT(A1:C2)", Value("张三95李四TRUE")},  // row after row
      {"=CONCAT(\"第\",1,\"名\")", Value("第1名")},
      {"=CONCAT({\"a\",\"b\";\"c\",\"d\"})", Value("abcd")},
      {"=TEXTJOIN(\"、\",TRUE,A1:B2)", Value("张三、李四")},
      {"=TEXTJOIN(\"-\",FALSE,A1:B2)", Value("张三--李四-")},
      {"=TEXTJOIN(\",\",TRUE,1,,2)", Value("1,2")},
      {"=CONCAT(A1,1/0)", err(ErrorCode::Div0)},
      {"=TEXTJOIN(\",\",\"x\",A1)", err(ErrorCode::Value)},
      {"=LEN(CONCAT(REPT(\"字\",32767),\"\"))", num(32767)},
      {"=CONCAT(REPT(\"字\",32767),\"a\")", err(ErrorCode::Value)},
  });
}

TEST_F(TextFunctions, FindAndSearchGiveCharacterPositions) {
  expectAll({
      {"=FIND(\"三\",\"张三丰\")", num(2)},
      {"=FIND(\"b\",\"abcabc\",3)", num(5)},
      {"=FIND(\"B\",\"abc\")", err(ErrorCode::Value)},  // case matters
      {"=FIND(\"\",\"abc\",2)", num(2)},
      {"=FIND(\"a\",\"abc\",0)", err(ErrorCode::Value)},
      {"=FIND(\"a\",\"abc\",4)", err(ErrorCode::Value)},
      {"=FIND(\"?\",\"a?c\")", num(2)},  // no wildcards
      {"=SEARCH(\"B\",\"abc\")", num(2)},
      {"=SEARCH(\"班\",\"高一（1）班\")", num(6)},
      {"=SEARCH(\"b?d\",\"abcde\")", num(2)},
      {"=SEARCH(\"c*e\",\"abcdef\")", num(3)},
      {"=SEARCH(\"*\",\"abc\",2)", num(2)},
      {"=SEARCH(\"~?\",\"ab?c\")", num(3)},
      {"=SEARCH(\"x*\",\"abc\")", err(ErrorCode::Value)},
      {"=SEARCH(\"a*z\",\"abcabc\")", err(ErrorCode::Value)},
      {"=SEARCH(\"É\",\"café\")", num(4)},  // caseless beyond ASCII
      {"=SEARCH(\"a\",1/0)", err(ErrorCode::Div0)},
  });
}

TEST_F(TextFunctions, SubstituteAndReplace) {
  expectAll({
      {"=SUBSTITUTE(\"一班一组\",\"一\",\"二\")", Value("二班二组")},
      {"=SUBSTITUTE(\"一班一组\",\"一\",\"二\",2)", Value("一班二组")},
      {"=SUBSTITUTE(\"一班一组\",\"一\",\"二\",3)", Value("一班一组")},
      {"=SUBSTITUTE(\"aaa\",\"aa\",\"b\")", Value("ba")},  // matches do not overlap
      {"=SUBSTITUTE(\"Abc\",\"a\",\"x\")", Value("Abc")},  // case matters
      {"=SUBSTITUTE(\"abc\",\"\",\"x\")", Value("abc")},
      {"=SUBSTITUTE(\"abc\",\"b\",\"\")", Value("ac")},
      {"=SUBSTITUTE(\"abc\",\"b\",\"x\",0)", err(ErrorCode::Value)},
      {"=SUBSTITUTE(REPT(\"a\",32767),\"a\",\"bb\")", err(ErrorCode::Value)},
      {"=REPLACE(\"张三丰\",2,1,\"四\")", Value("张四丰")},
      {"=REPLACE(\"abcdef\",3,0,\"-\")", Value("ab-cdef")},
      {"=REPLACE(\"abc\",10,2,\"x\")", Value("abcx")},
      {"=REPLACE(\"abc\",2,99,\"\")", Value("a")},
      {"=REPLACE(\"abc\",0,1,\"x\")", err(ErrorCode::Value)},
      {"=REPLACE(\"abc\",1,-1,\"x\")", err(ErrorCode::Value)},
  });
}

TEST_F(TextFunctions, CaseBeyondAscii) {
  expectAll({
      {"=UPPER(\"abc张三é\")", Value("ABC张三É")},
      {"=LOWER(\"ÄBC Σ\")", Value("äbc σ")},
      {"=UPPER(1.5)", Value("1.5")},
      {"=PROPER(\"hello wORLD\")", Value("Hello World")},
      {"=PROPER(\"2-way it's\")", Value("2-Way It'S")},
      {"=PROPER(\"élan vital\")", Value("Élan Vital")},
      {"=LOWER(1/0)", err(ErrorCode::Div0)},
  });
}

TEST_F(TextFunctions, RepeatCompareAndKinds) {
  sheet.setValue({1, 1}, num(95));
  sheet.setValue({2, 1}, Value("缺考"));
  sheet.setValue({3, 1}, Value(true));
  expectAll({
      {"=REPT(\"★\",3)", Value("★★★")},
      {"=REPT(\"ab\",2.9)", Value("abab")},
      {"=REPT(\"a\",0)", Value("")},
      {"=REPT(\"a\",-1)", err(ErrorCode::Value)},
      {"=REPT(\"ab\",16384)", err(ErrorCode::Value)},
      {"=EXACT(\"Abc\",\"abc\")", Value(false)},
      {"=EXACT(\"张三\",\"张三\")", Value(true)},
      {"=EXACT(1,\"1\")", Value(true)},
      {"=T(A2)", Value("缺考")},
      {"=T(A1)", Value("")},
      {"=T(1/0)", err(ErrorCode::Div0)},
      {"=N(A1)", num(95)},
      {"=N(A2)", num(0)},
      {"=N(A3)", num(1)},
      {"=N(Z99)", num(0)},
  });
}

TEST_F(TextFunctions, CharactersAndCodes) {
  expectAll({
      {"=CHAR(65)", Value("A")},
      {"=CHAR(10)", Value("\n")},
      {"=CHAR(128)", Value("€")},  // Windows-1252
      {"=CHAR(233)", Value("é")},
      {"=CHAR(0)", err(ErrorCode::Value)},
      {"=CHAR(256)", err(ErrorCode::Value)},
      {"=CODE(\"A\")", num(65)},
      {"=CODE(\"€uro\")", num(128)},
      {"=CODE(\"张\")", num(63)},
      {"=CODE(\"\")", err(ErrorCode::Value)},
      {"=UNICHAR(24352)", Value("张")},
      {"=UNICHAR(128512)", Value("😀")},
      {"=UNICHAR(0)", err(ErrorCode::Value)},
      {"=UNICHAR(1114112)", err(ErrorCode::Value)},
      {"=UNICHAR(55296)", err(ErrorCode::NA)},
      {"=UNICODE(\"张三\")", num(24352)},
      {"=UNICODE(\"😀\")", num(128512)},
      {"=UNICODE(\"\")", err(ErrorCode::Value)},
  });
}

TEST_F(TextFunctions, NumbersReadFromText) {
  expectAll({
      {"=VALUE(\"95\")", num(95)},
      {"=VALUE(\" -1.5E2 \")", num(-150)},
      {"=VALUE(\"50%\")", num(0.5)},
      {"=VALUE(\"1,234.5\")", num(1234.5)},
      {"=VALUE(\"1,23\")", err(ErrorCode::Value)},
      {"=VALUE(\"缺考\")", err(ErrorCode::Value)},
      {"=VALUE(TRUE)", err(ErrorCode::Value)},
      {"=VALUE(7)", num(7)},
      {"=VALUE(Z99)", num(0)},
      {"=NUMBERVALUE(\"1.234,5\",\",\",\".\")", num(1234.5)},
      {"=NUMBERVALUE(\"1 234.5\")", num(1234.5)},
      {"=NUMBERVALUE(\"12%%\")", num(0.0012)},
      {"=NUMBERVALUE(\"\")", num(0)},
      {"=NUMBERVALUE(\"1.2.3\")", err(ErrorCode::Value)},
      {"=NUMBERVALUE(\"1,5\")", num(15)},  // a group separator is passed over
      {"=NUMBERVALUE(\"3.5\",\".\",\".\")", err(ErrorCode::Value)},
      {"=NUMBERVALUE(\"1%2\")", err(ErrorCode::Value)},
  });
}

}  // namespace
}  // namespace tallowin::engine::testing
