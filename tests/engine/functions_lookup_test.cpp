// OFFSET and INDEX (which give references), MATCH and VLOOKUP.
#include "functions_test_support.h"

namespace tallowin::engine::testing {
namespace {

class LookupFunctions : public FunctionSheet {
 protected:
  void SetUp() override {
    // A1:C3 = 1 2 3 / 4 5 6 / 7 8 9
    for (std::int32_t row = 1; row <= 3; ++row)
      for (std::int32_t col = 1; col <= 3; ++col) sheet.setValue({row, col}, num((row - 1) * 3 + col));
  }
};

TEST_F(LookupFunctions, RowColumnRowsColumns) {
  expectAll({
      {"=ROW()", num(kSpare.row)},
      {"=COLUMN()", num(kSpare.col)},
      {"=ROW(C5:D9)", num(5)},
      {"=COLUMN(C5:D9)", num(3)},
      {"=ROW(C5:D9)+0", num(5)},  // outside an array argument, the first row
      {"=ROWS(C5:D9)", num(5)},
      {"=COLUMNS(C5:D9)", num(2)},
      {"=ROWS(A:A)", num(1048576)},
      {"=COLUMNS(3:3)", num(16384)},
      {"=ROWS({1,2;3,4;5,6})", num(3)},
      {"=COLUMNS({1,2,3})", num(3)},
      {"=ROWS(7)", num(1)},
      {"=ROWS(1/0)", err(ErrorCode::Div0)},
      {"=ROW(\"A1\")", err(ErrorCode::Value)},
      {"=ROW(OFFSET(A1,4,0))", num(5)},
      {"=SUMPRODUCT(ROW(A2:A4))", num(9)},
      {"=SUMPRODUCT(COLUMN(B1:D1))", num(9)},
      {"=SUMPRODUCT((ROW(A1:A4)>2)*1)", num(2)},
  });
}

TEST_F(LookupFunctions, OffsetGivesAReference) {
  expectAll({
      {"=OFFSET(A1,1,1)", num(5)},
      {"=OFFSET(A1,,2)", num(3)},  // a missing argument is 0
      {"=OFFSET(C3,-2,-2)", num(1)},
      {"=SUM(OFFSET(A1,1,0,2,3))", num(39)},   // A2:C3
      {"=SUM(OFFSET(A1:B2,1,1))", num(28)},    // keeps its size: B2:C3
      {"=SUM(OFFSET(A1:B2,0,1,,1))", num(7)},  // height kept, width 1: B1:B2
      {"=SUM(OFFSET(A1,0,0,3))", num(12)},
      {"=OFFSET(A1,1.9,0)", num(4)},  // truncated
      {"=OFFSET(A1,-1,0)", err(ErrorCode::Ref)},
      {"=OFFSET(A1,0,-1)", err(ErrorCode::Ref)},
      {"=SUM(OFFSET(A1,0,0,0,1))", err(ErrorCode::Ref)},
      {"=SUM(OFFSET(A1,0,0,1,0))", err(ErrorCode::Ref)},
      {"=OFFSET(XFD1,0,1)", err(ErrorCode::Ref)},
      {"=SUM(OFFSET(A1048576,0,0,2))", err(ErrorCode::Ref)},
      {"=OFFSET(5,1,1)", err(ErrorCode::Value)},
      {"=OFFSET(A1,\"x\",1)", err(ErrorCode::Value)},
  });
}

TEST_F(LookupFunctions, OffsetAsTheValueOfAFormulaWithoutACell) {
  const ExprPtr tree = book.parseFormula("=OFFSET(A1,1,1,2,2)", Notation::A1, {1, 1});
  EXPECT_EQ(book.evaluate(*tree, sheet.id(), {1, 1}), EvalResult(Reference{sheet.id(), Area{2, 2, 3, 3}}));
}

TEST(OffsetInNames, ANameBuiltOnAnotherName) {
  Workbook book;
  Sheet& marks = book.addSheet("试卷分");
  // A3:A5 the students' names, C3:E5 their marks in three tests.
  const std::vector<const char*> names{"张三", "李四", "王五"};
  for (std::int32_t i = 0; i < 3; ++i) {
    marks.setValue({3 + i, 1}, Value(names[static_cast<std::size_t>(i)]));
    for (std::int32_t test = 0; test < 3; ++test) marks.setValue({3 + i, 3 + test}, num(60 + 10 * i + test));
  }
  marks.setValue({3, 6}, num(1000));  // F3, outside the named marks
  book.defineName("学生", "=试卷分!$A$3:$A$5", Notation::A1);
  book.defineName("成绩", "=OFFSET(学生,,2,,3)", Notation::A1);
  marks.setFormula({10, 8}, "=SUM(成绩)", Notation::A1);
  marks.setFormula({11, 8}, "=COUNT(成绩)", Notation::A1);
  marks.setFormula({12, 8}, "=AVERAGE(OFFSET(学生,,3,,1))", Notation::A1);  // D3:D5
  // 60 61 62 / 70 71 72 / 80 81 82
  EXPECT_EQ(marks.value({10, 8}), num(639));
  EXPECT_EQ(marks.value({11, 8}), num(9));
  EXPECT_EQ(marks.value({12, 8}), num(71));
}

TEST_F(LookupFunctions, IndexGivesACellOrAWholeLine) {
  setColumn(5, 1, {num(10), num(20), num(30), num(40), num(50)});  // E1:E5
  expectAll({
      {"=INDEX(A1:C3,2,3)", num(6)},
      {"=INDEX(E1:E5,3)", num(30)},
      {"=INDEX(A1:C1,3)", num(3)},  // one row: the number counts along it
      {"=SUM(INDEX(A1:C3,0,2))", num(15)},
      {"=SUM(INDEX(A1:C3,2,0))", num(15)},
      {"=SUM(INDEX(A1:C3,2))", num(15)},
      {"=SUM(E1:INDEX(E1:E5,3))", num(60)},  // as the end of a range
      {"=INDEX(A1:C3,4,1)", err(ErrorCode::Ref)},
      {"=INDEX(A1:C3,1,4)", err(ErrorCode::Ref)},
      {"=INDEX(A1:C3,-1,1)", err(ErrorCode::Value)},
      {"=INDEX(A1:C3,1,1,2)", err(ErrorCode::Ref)},
      {"=INDEX(7,1,1)", num(7)},
  });
}

TEST_F(LookupFunctions, MatchExactAndApproximate) {
  setColumn(5, 1, {num(10), num(20), num(30), num(40), num(50)});               // E1:E5 ascending
  setColumn(6, 1, {num(50), num(40), num(30), num(20), num(10)});               // F1:F5 descending
  setColumn(7, 1, {Value("张三"), Value("李四"), Value("Wang"), Value("30")});  // G1:G4
  expectAll({
      {"=MATCH(30,E1:E5,0)", num(3)},
      {"=MATCH(35,E1:E5)", num(3)},  // the largest at most 35
      {"=MATCH(35,E1:E5,1)", num(3)},
      {"=MATCH(60,E1:E5)", num(5)},
      {"=MATCH(5,E1:E5)", err(ErrorCode::NA)},
      {"=MATCH(35,E1:E5,0)", err(ErrorCode::NA)},
      {"=MATCH(35,F1:F5,-1)", num(2)},  // the smallest at least 35
      {"=MATCH(60,F1:F5,-1)", err(ErrorCode::NA)},
      {"=MATCH(\"wang\",G1:G4,0)", num(3)},
      {"=MATCH(\"李*\",G1:G4,0)", num(2)},
      {"=MATCH(30,G1:G4,0)", err(ErrorCode::NA)},  // a number never equals a text
      {"=MATCH(5,A2:C2,0)", num(2)},
      {"=MATCH(5,A1:C3,0)", err(ErrorCode::NA)},
      {"=MATCH(Z99,E1:E5,0)", err(ErrorCode::NA)},
  });
}

TEST_F(LookupFunctions, VlookupExactAndApproximate) {
  // E1:F4: lower bounds of bands and their names.
  setColumn(5, 1, {num(0), num(60), num(80), num(90)});
  setColumn(6, 1, {Value("不及格"), Value("及格"), Value("良"), Value("优")});
  setColumn(7, 1, {Value("Apple"), Value("Pear")});
  setColumn(8, 1, {num(1), num(2)});
  expectAll({
      {"=VLOOKUP(85,E1:F4,2)", Value("良")},
      {"=VLOOKUP(60,E1:F4,2,TRUE)", Value("及格")},
      {"=VLOOKUP(100,E1:F4,2)", Value("优")},
      {"=VLOOKUP(-1,E1:F4,2)", err(ErrorCode::NA)},
      {"=VLOOKUP(80,E1:F4,2,FALSE)", Value("良")},
      {"=VLOOKUP(85,E1:F4,2,FALSE)", err(ErrorCode::NA)},
      {"=VLOOKUP(85,E1:F4,2,)", err(ErrorCode::NA)},  // an empty range_lookup is FALSE
      {"=VLOOKUP(\"pear\",G1:H2,2,FALSE)", num(2)},
      {"=VLOOKUP(\"P*\",G1:H2,2,FALSE)", num(2)},
      {"=VLOOKUP(80,E1:F4,3,FALSE)", err(ErrorCode::Ref)},
      {"=VLOOKUP(80,E1:F4,0,FALSE)", err(ErrorCode::Value)},
      {"=VLOOKUP(1/0,E1:F4,2)", err(ErrorCode::Div0)},
  });
}

}  // namespace
}  // namespace tallowin::engine::testing
