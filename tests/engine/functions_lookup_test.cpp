// OFFSET and INDEX (which give references), MATCH, VLOOKUP, HLOOKUP, LOOKUP,
// XLOOKUP, ROW and its kin, TRANSPOSE, ADDRESS and INDIRECT.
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

// E1:H2: the bands across (lower bounds, then names), as a settings sheet
// lays them out.
TEST_F(LookupFunctions, HlookupAndLookup) {
  const std::vector<std::pair<double, const char*>> bands{{0, "不及格"}, {60, "及格"}, {80, "良"}, {90, "优"}};
  for (std::size_t i = 0; i < bands.size(); ++i) {
    const auto col = static_cast<std::int32_t>(5 + i);
    sheet.setValue({1, col}, num(bands[i].first));
    sheet.setValue({2, col}, Value(bands[i].second));
  }
  setColumn(10, 1, {num(0), num(60), num(80), num(90)});  // J1:J4, the bounds down
  expectAll({
      {"=HLOOKUP(85,E1:H2,2)", Value("良")},
      {"=HLOOKUP(90,E1:H2,2,FALSE)", Value("优")},
      {"=HLOOKUP(91,E1:H2,2,FALSE)", err(ErrorCode::NA)},
      {"=HLOOKUP(85,E1:H2,3)", err(ErrorCode::Ref)},
      {"=HLOOKUP(85,E1:H2,0)", err(ErrorCode::Value)},
      {"=LOOKUP(85,E1:H1,E2:H2)", Value("良")},
      {"=LOOKUP(85,J1:J4,E2:H2)", Value("良")},  // the results may lie the other way
      {"=LOOKUP(100,E1:H2)", Value("优")},       // wider than tall: the last row
      {"=LOOKUP(5,A1:C3)", num(6)},              // square: the first column, the last column
      {"=LOOKUP(-1,E1:H1,E2:H2)", err(ErrorCode::NA)},
      {"=LOOKUP(85,E1:H1,E2:F3)", err(ErrorCode::NA)},
  });
}

// The table may be an array written in the formula, as teachers write the
// bands of a grade.
TEST_F(LookupFunctions, LookupsTakeArrays) {
  expectAll({
      {"=HLOOKUP(85,{0,60,80,90;\"不及格\",\"及格\",\"良\",\"优\"},2)", Value("良")},
      {"=VLOOKUP(59,{0,\"不及格\";60,\"及格\"},2)", Value("不及格")},
      {"=VLOOKUP(60,{0,\"不及格\";60,\"及格\"},3)", err(ErrorCode::Ref)},
      {"=LOOKUP(85,{0,60,80,90},{\"不及格\",\"及格\",\"良\",\"优\"})", Value("良")},
      {"=LOOKUP(75,{0,60,80,90;1,2,3,4})", num(2)},  // wider than tall: the last row
      {"=LOOKUP(2,{1,10;2,20;3,30})", num(20)},
      {"=LOOKUP(90,{0,60,80,90},{1,2,3})", err(ErrorCode::NA)},  // past the results' end
      {"=MATCH(\"良\",{\"不及格\",\"及格\",\"良\"},0)", num(3)},
      {"=MATCH(70,{0,60,80})", num(2)},
      {"=MATCH(1,{1,2;3,4},0)", err(ErrorCode::NA)},
  });
}

// K1:K4 names, L1:L4 their marks, M1:M4 their classes.
TEST_F(LookupFunctions, XlookupModes) {
  setColumn(11, 1, {Value("张三"), Value("李四"), Value("王五"), Value("李四")});
  setColumn(12, 1, {num(80), num(95), num(60), num(70)});
  setColumn(13, 1, {Value("一班"), Value("二班"), Value("一班"), Value("三班")});
  expectAll({
      {"=XLOOKUP(\"李四\",K1:K4,L1:L4)", num(95)},
      {"=XLOOKUP(\"李四\",K1:K4,L1:L4,,0,-1)", num(70)},  // from the last
      {"=XLOOKUP(\"赵六\",K1:K4,L1:L4)", err(ErrorCode::NA)},
      {"=XLOOKUP(\"赵六\",K1:K4,L1:L4,\"查无此人\")", Value("查无此人")},
      {"=XLOOKUP(\"李*\",K1:K4,L1:L4)", err(ErrorCode::NA)},  // no wildcards unless asked
      {"=XLOOKUP(\"王*\",K1:K4,L1:L4,,2)", num(60)},
      {"=XLOOKUP(75,L1:L4,K1:K4,,-1)", Value("李四")},  // 70, the next smaller
      {"=XLOOKUP(75,L1:L4,K1:K4,,1)", Value("张三")},   // 80, the next larger
      {"=XLOOKUP(50,L1:L4,K1:K4,,-1)", err(ErrorCode::NA)},
      {"=XLOOKUP(95,L1:L4,M1:M4)", Value("二班")},
      {"=SUM(XLOOKUP(\"王五\",K1:K4,L1:M4))", num(60)},  // a row of a wider range
      {"=SUM(L1:XLOOKUP(\"王五\",K1:K4,L1:L4))", num(235)},
      {"=XLOOKUP(2,{1,2,3},{\"a\",\"b\",\"c\"})", Value("b")},
      {"=XLOOKUP(95,L1:L4,M1:M3)", err(ErrorCode::Value)},  // of another length
      {"=XLOOKUP(95,K1:L4,M1:M4)", err(ErrorCode::Value)},  // not one column
      {"=XLOOKUP(95,L1:L4,M1:M4,,3)", err(ErrorCode::Value)},
      {"=XLOOKUP(95,L1:L4,M1:M4,,0,0)", err(ErrorCode::Value)},
      {"=XLOOKUP(1/0,L1:L4,M1:M4)", err(ErrorCode::Div0)},
  });
}

TEST_F(LookupFunctions, TransposeTurnsRowsIntoColumns) {
  expectAll({
      {"=TRANSPOSE(A1:C3)", num(1)},
      {"=SUMPRODUCT(TRANSPOSE(A1:C1)*A1:A3)", num(1 + 2 * 4 + 3 * 7)},
      {"=ROWS(TRANSPOSE({1,2,3}))", num(3)},
      {"=SUMPRODUCT(TRANSPOSE(A1:C1*10)*A1:A3)", num(10 + 2 * 40 + 3 * 70)},
      {"=TRANSPOSE(1/0)", err(ErrorCode::Div0)},
  });
}

TEST_F(LookupFunctions, AddressWritesAReference) {
  expectAll({
      {"=ADDRESS(2,3)", Value("$C$2")},
      {"=ADDRESS(2,3,2)", Value("C$2")},
      {"=ADDRESS(2,3,3)", Value("$C2")},
      {"=ADDRESS(2,3,4)", Value("C2")},
      {"=ADDRESS(2,3,1,FALSE)", Value("R2C3")},
      {"=ADDRESS(2,3,4,FALSE)", Value("R[2]C[3]")},
      {"=ADDRESS(1,16384)", Value("$XFD$1")},
      {"=ADDRESS(5,1,1,TRUE,\"成绩\")", Value("成绩!$A$5")},
      {"=ADDRESS(5,1,4,TRUE,\"高一 (1)\")", Value("'高一 (1)'!A5")},
      {"=ADDRESS(0,1)", err(ErrorCode::Value)},
      {"=ADDRESS(1,16385)", err(ErrorCode::Value)},
      {"=ADDRESS(1,1,5)", err(ErrorCode::Value)},
      {"=ADDRESS(\"x\",1)", err(ErrorCode::Value)},
  });
}

TEST_F(LookupFunctions, IndirectReadsAReference) {
  Sheet& other = book.addSheet("高一 (1)");
  other.setValue({3, 2}, num(88));
  sheet.setValue({1, 5}, Value("B2"));  // E1
  expectAll({
      {"=INDIRECT(\"B2\")", num(5)},
      {"=INDIRECT(E1)", num(5)},
      {"=SUM(INDIRECT(\"A1:C1\"))", num(6)},
      {"=SUM(INDIRECT(\"A\"&2&\":C\"&3))", num(4 + 5 + 6 + 7 + 8 + 9)},
      {"=INDIRECT(\"'高一 (1)'!B3\")", num(88)},
      {"=INDIRECT(\"R2C3\",FALSE)", num(6)},
      {"=INDIRECT(\"R[-898]C[-198]\",FALSE)", num(5)},  // from the formula's cell, row 900 column 200
      {"=INDIRECT(\"没有这张表!A1\")", err(ErrorCode::Ref)},
      {"=INDIRECT(\"A1B\")", err(ErrorCode::Ref)},
      {"=INDIRECT(\"\")", err(ErrorCode::Ref)},
      {"=INDIRECT(\"R1C1\")", err(ErrorCode::Ref)},  // in A1 this names no cell
      {"=INDIRECT(1/0)", err(ErrorCode::Div0)},
  });
  // The reference follows its text: a changed text reads other cells.
  sheet.setValue({1, 5}, Value("C3"));
  EXPECT_EQ(eval("=INDIRECT(E1)"), num(9));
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
