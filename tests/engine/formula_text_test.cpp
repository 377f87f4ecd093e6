// Reading formula text into trees and writing it back, in both notations.
#include <gtest/gtest.h>

#include "engine/Error.h"
#include "engine/Workbook.h"

namespace tallowin::engine {
namespace {

class FormulaText : public ::testing::Test {
 protected:
  Workbook book;
  Sheet& raw = book.addSheet("试卷分");
  Sheet& other = book.addSheet("My marks");

  std::string reprint(std::string_view text, Notation in, Notation out, CellPos at) {
    return "=" + book.printFormula(*book.parseFormula(text, in, at), out, at);
  }
};

TEST_F(FormulaText, A1AndR1C1NameTheSameCells) {
  struct Case {
    CellPos at;
    const char* a1;
    const char* r1c1;
  };
  const std::vector<Case> cases{
      {{5, 4}, "=C4", "=R[-1]C[-1]"},
      {{5, 4}, "=$C$3", "=R3C3"},
      {{5, 4}, "=C$3+$C3", "=R3C[-1]+R[-2]C3"},
      {{5, 4}, "=D5", "=RC"},
      {{3, 4}, "=RANK(C3,C$3:C$999)", "=RANK(RC[-1],R3C[-1]:R999C[-1])"},
      {{2, 3}, "=COUNTIF(C$3:C$999,\">=\"&$F$11)", "=COUNTIF(R3C:R999C,\">=\"&R11C6)"},
      {{3, 3}, "=ROUND(AVERAGE(试卷分!$C$3:$C$42),2)", "=ROUND(AVERAGE(试卷分!R3C3:R42C3),2)"},
      {{1, 1}, "=SUM($11:$13)", "=SUM(R11:R13)"},
      {{1, 1}, "=SUM(11:13)", "=SUM(R[10]:R[12])"},
      {{1, 1}, "=SUM($2:$2)", "=SUM(R2:R2)"},
      {{1, 1}, "=SUM(A:B)", "=SUM(C[0]:C[1])"},
      {{1, 1}, "=SUM($C:$C)", "=SUM(C3:C3)"},
      {{1, 1}, "='My marks'!B2*2", "='My marks'!R[1]C[1]*2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a1);
    EXPECT_EQ(reprint(c.a1, Notation::A1, Notation::R1C1, c.at), reprint(c.r1c1, Notation::R1C1, Notation::R1C1, c.at));
    EXPECT_EQ(reprint(c.r1c1, Notation::R1C1, Notation::A1, c.at), reprint(c.a1, Notation::A1, Notation::A1, c.at));
  }
}

TEST_F(FormulaText, PrintsAsWritten) {
  for (const char* text :
       {"=SUM(A1:A3)/2", "=(A1+B1)/2", "=-2^2", "=A1&\"分\"", "=IF(A1>=60,\"及格\",\"不及格\")", "=\"say \"\"hi\"\"\"",
        "=OFFSET(A1,,2,,3)", "=50%", "=1E+20", "=#N/A", "=TRUE", "=A1:OFFSET(A1,2,0)", "=A1<>B1", "=((1))",
        "=试卷分!C3", "=成绩", "=MAX(C3:C42)-MIN(C3:C42)", "=SUM({1,2;-3,4})", "={\"a\",TRUE;#N/A,0.5}"}) {
    EXPECT_EQ(reprint(text, Notation::A1, Notation::A1, {1, 1}), text);
  }
  EXPECT_EQ(reprint("=sum( a1 , b2 )", Notation::A1, Notation::A1, {1, 1}), "=SUM(A1,B2)");
  EXPECT_EQ(reprint("= 1 + 2", Notation::A1, Notation::A1, {1, 1}), "=1+2");
  EXPECT_EQ(reprint("=rc[-1]", Notation::R1C1, Notation::R1C1, {2, 2}), "=RC[-1]");
}

TEST_F(FormulaText, ProgrammaticTreesGetTheParenthesesTheyNeed) {
  auto one = Expr::makeNumber(1), two = Expr::makeNumber(2), three = Expr::makeNumber(3);
  auto sum = Expr::makeBinary(BinaryOp::Add, one, two);
  EXPECT_EQ(book.printFormula(*Expr::makeBinary(BinaryOp::Mul, sum, three), Notation::A1, {1, 1}), "(1+2)*3");
  EXPECT_EQ(book.printFormula(*Expr::makeBinary(BinaryOp::Sub, three, sum), Notation::A1, {1, 1}), "3-(1+2)");
  EXPECT_EQ(book.printFormula(*Expr::makeBinary(BinaryOp::Add, sum, three), Notation::A1, {1, 1}), "1+2+3");
}

TEST_F(FormulaText, FilledDownR1C1KeepsItsMeaning) {
  ExprPtr tree = book.parseFormula("=RANK(RC[-1],R3C[-1]:R999C[-1])", Notation::R1C1, {3, 4});
  EXPECT_EQ(book.printFormula(*tree, Notation::A1, {3, 4}), "RANK(C3,C$3:C$999)");
  EXPECT_EQ(book.printFormula(*tree, Notation::A1, {40, 4}), "RANK(C40,C$3:C$999)");
  // The same text typed in another row gives the same tree: one tree serves the column.
  EXPECT_TRUE(sameTree(*tree, *book.parseFormula("=RANK(C40,C$3:C$999)", Notation::A1, {40, 4})));
}

TEST_F(FormulaText, WholeRowsAndColumnsInOnePart) {
  EXPECT_EQ(reprint("=SUM(R2)", Notation::R1C1, Notation::A1, {1, 1}), "=SUM($2:$2)");
  EXPECT_EQ(reprint("=SUM(C3)", Notation::R1C1, Notation::A1, {1, 1}), "=SUM($C:$C)");
  EXPECT_EQ(reprint("=SUM(R2)", Notation::R1C1, Notation::R1C1, {1, 1}), "=SUM(R2)");
  // Found by fuzzing: both prints must read back the same.
  EXPECT_EQ(reprint("=X:R:R:R", Notation::R1C1, Notation::R1C1, {5, 5}), "=X:R:R:R");
  EXPECT_THROW(book.parseFormula("=I: i", Notation::A1, {1, 1}), EngineError);
  EXPECT_THROW(book.parseFormula("=C:\t\rb", Notation::A1, {1, 1}), EngineError);
  EXPECT_THROW(book.parseFormula("=1.:7", Notation::A1, {1, 1}), EngineError);
}

TEST_F(FormulaText, RelativeReferenceOffTheGridPrintsRefError) {
  ExprPtr tree = book.parseFormula("=R[-1]C", Notation::R1C1, {2, 1});
  EXPECT_EQ(book.printFormula(*tree, Notation::A1, {1, 1}), "#REF!");
}

TEST_F(FormulaText, RenamedAndDeletedSheets) {
  raw.setFormula({1, 1}, "='My marks'!B2", Notation::A1);
  book.renameSheet(other, "成绩");
  EXPECT_EQ(raw.formulaText({1, 1}, Notation::A1), "=成绩!B2");
  book.deleteSheet(other);
  EXPECT_EQ(raw.formulaText({1, 1}, Notation::A1), "=#REF!");
  EXPECT_EQ(raw.value({1, 1}), Value(ErrorCode::Ref));
}

TEST_F(FormulaText, RefusesTextItCannotRead) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const std::vector<Case> cases{
      {"=SUM(A1", "缺少右括号"},     {"=1+", "公式不完整"},          {"=\"abc", "缺少右引号"},
      {"=A1)", "多了一个右括号"},    {"=nosuch!A1", "找不到工作表"}, {"={1,2;3}", "各行长度应相同"},
      {"=1 2", "无法识别的内容"},    {"=#WHAT", "无法识别的错误值"}, {"=ROUND(1)", "参数个数不对"},
      {"={A1,2}", "数组常量只能含"}, {"={1,2", "缺少右花括号"},      {"=SUM(1,,)", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    if (std::string_view(c.reason).empty()) {
      EXPECT_NO_THROW(book.parseFormula(c.text, Notation::A1, {1, 1}));
      continue;
    }
    try {
      book.parseFormula(c.text, Notation::A1, {1, 1});
      ADD_FAILURE() << "accepted";
    } catch (const EngineError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::BadFormula);
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

TEST_F(FormulaText, ParseErrorsSayWhere) {
  try {
    book.parseFormula("=SUM(A1,B2", Notation::A1, {1, 1});
    FAIL();
  } catch (const EngineError& e) {
    EXPECT_NE(std::string(e.what()).find("第 11 个字符"), std::string::npos) << e.what();
  }
}

TEST_F(FormulaText, BoundsOnSizeAndNesting) {
  std::string deep = "=" + std::string(150, '(') + "1" + std::string(150, ')');
  EXPECT_THROW(book.parseFormula(deep, Notation::A1, {1, 1}), EngineError);
  std::string longText = "=" + std::string(9000, '1');
  EXPECT_THROW(book.parseFormula(longText, Notation::A1, {1, 1}), EngineError);
  std::string chain = "=1";
  for (int i = 0; i < 300; ++i) chain += "+1";
  ExprPtr tree = book.parseFormula(chain, Notation::A1, {1, 1});
  EXPECT_EQ(book.evaluate(*tree, raw.id(), {1, 1}), EvalResult(Value(301.0)));
  // A tree deeper than that is refused, so no walk over it can exhaust the stack.
  for (int i = 0; i < 1700; ++i) chain += "+1";
  EXPECT_THROW(book.parseFormula(chain, Notation::A1, {1, 1}), EngineError);
}

}  // namespace
}  // namespace tallowin::engine
