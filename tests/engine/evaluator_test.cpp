// Operators, references, names, recalculation and cycles.
#include <gtest/gtest.h>

#include "engine/Error.h"
#include "engine/Workbook.h"

namespace tallowin::engine {
namespace {

class Evaluation : public ::testing::Test {
 protected:
  Workbook book;
  Sheet& sheet = book.addSheet("试卷分");

  Value eval(std::string_view formula, CellPos at = {100, 100}) {
    sheet.setFormula(at, formula, Notation::A1);
    return sheet.value(at);
  }
};

const Value kDiv0(ErrorCode::Div0);
const Value kValueError(ErrorCode::Value);

TEST_F(Evaluation, Operators) {
  sheet.setValue({1, 1}, Value(3.0));
  sheet.setValue({2, 1}, Value("4"));
  sheet.setValue({3, 1}, Value("abc"));
  sheet.setValue({4, 1}, Value(true));
  struct Case {
    const char* formula;
    Value expected;
  };
  const std::vector<Case> cases{
      {"=1+2*3", Value(7.0)},
      {"=(1+2)*3", Value(9.0)},
      {"=-2^2", Value(4.0)},
      {"=2^3^2", Value(64.0)},
      {"=10/4", Value(2.5)},
      {"=50%", Value(0.5)},
      {"=A1*2", Value(6.0)},
      {"=A2+1", Value(5.0)},   // a text that reads as a number
      {"=A3+1", kValueError},  // one that does not
      {"=A4+1", Value(2.0)},   // TRUE is 1
      {"=Z99+1", Value(1.0)},  // an empty cell is 0
      {"=1/0", kDiv0},
      {"=1/Z99", kDiv0},
      {"=(1/0)+A3", kDiv0},  // the first error wins
      {"=A3+(1/0)", kValueError},
      {"=0^0", Value(ErrorCode::Num)},
      {"=(-8)^0.5", Value(ErrorCode::Num)},
      {"=1E300*1E300", Value(ErrorCode::Num)},
      {"=A1&\"分\"", Value("3分")},
      {"=1/3&\"\"", Value("0.333333333333333")},
      {"=TRUE&Z99", Value("TRUE")},
      {"=#N/A+1", Value(ErrorCode::NA)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    EXPECT_EQ(eval(c.formula), c.expected) << describe(eval(c.formula));
  }
}

TEST_F(Evaluation, Comparisons) {
  sheet.setValue({1, 1}, Value("Abc"));
  struct Case {
    const char* formula;
    bool expected;
  };
  const std::vector<Case> cases{
      {"=1<2", true},         {"=2<=2", true},
      {"=\"a\"=\"A\"", true}, {"=A1=\"aBC\"", true},
      {"=1<\"0\"", true},     {"=\"z\"<TRUE", true},
      {"=FALSE<TRUE", true},  {"=Z99=0", true},
      {"=Z99=\"\"", true},    {"=Z99=FALSE", true},
      {"=\"b\">\"a\"", true}, {"=1<>1", false},
      {"=\"\"<\"a\"", true},  {"=\"张三\"=\"张三\"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    EXPECT_EQ(eval(c.formula), Value(c.expected));
  }
}

TEST_F(Evaluation, ReferenceToEmptyCellShowsZero) {
  EXPECT_EQ(eval("=Z99"), Value(0.0));
  sheet.setValue({99, 26}, Value(""));
  EXPECT_EQ(eval("=Z99"), Value(""));
}

TEST_F(Evaluation, ImplicitIntersection) {
  for (int r = 1; r <= 5; ++r) sheet.setValue({r, 1}, Value(r * 10.0));
  EXPECT_EQ(eval("=A1:A5", {3, 2}), Value(30.0));
  EXPECT_EQ(eval("=A1:A5", {9, 2}), kValueError);
  EXPECT_EQ(eval("=A1:B5", {3, 3}), kValueError);
}

TEST_F(Evaluation, RecalculatesAfterEveryChange) {
  sheet.setValue({1, 1}, Value(1.0));
  sheet.setFormula({2, 1}, "=A1*10", Notation::A1);
  sheet.setFormula({3, 1}, "=A2+1", Notation::A1);
  EXPECT_EQ(sheet.value({3, 1}), Value(11.0));
  sheet.setValue({1, 1}, Value(2.0));
  EXPECT_EQ(sheet.value({3, 1}), Value(21.0));
  sheet.setFormula({2, 1}, "=A1*100", Notation::A1);
  EXPECT_EQ(sheet.value({3, 1}), Value(201.0));
  sheet.clearContents(Area{1, 1, 1, 1});
  EXPECT_EQ(sheet.value({3, 1}), Value(1.0));
}

TEST_F(Evaluation, CrossSheetReferences) {
  Sheet& stats = book.addSheet("整体统计");
  sheet.setValue({3, 3}, Value(88.0));
  stats.setFormula({3, 3}, "=试卷分!R3C3+1", Notation::R1C1);
  EXPECT_EQ(stats.value({3, 3}), Value(89.0));
  sheet.setValue({3, 3}, Value(90.0));
  EXPECT_EQ(stats.value({3, 3}), Value(91.0));
}

TEST_F(Evaluation, CyclesGiveAnErrorNotAHang) {
  sheet.setFormula({1, 1}, "=B1+1", Notation::A1);
  sheet.setFormula({1, 2}, "=A1+1", Notation::A1);
  EXPECT_EQ(sheet.value({1, 1}), Value(ErrorCode::Ref));
  EXPECT_EQ(sheet.value({1, 2}), Value(ErrorCode::Ref));
  sheet.setFormula({1, 3}, "=C1", Notation::A1);
  EXPECT_EQ(sheet.value({1, 3}), Value(ErrorCode::Ref));
  // Breaking the cycle brings the values back.
  sheet.setValue({1, 2}, Value(5.0));
  EXPECT_EQ(sheet.value({1, 1}), Value(6.0));
}

TEST_F(Evaluation, LongChainsComputeWithoutExhaustingTheStack) {
  constexpr int kLength = 20000;
  sheet.setValue({1, 1}, Value(0.0));
  for (int r = 2; r <= kLength; ++r) sheet.setFormula({r, 1}, "=R[-1]C+1", Notation::R1C1);
  EXPECT_EQ(sheet.value({kLength, 1}), Value(kLength - 1.0));
  // A long cycle is still found.
  sheet.setFormula({1, 1}, "=R20000C1", Notation::R1C1);
  EXPECT_EQ(sheet.value({kLength, 1}), Value(ErrorCode::Ref));
}

TEST_F(Evaluation, LongChainsOfDeepFormulas) {
  std::string deep = "=R[-1]C";
  for (int i = 0; i < 300; ++i) deep += "+0";
  sheet.setValue({1, 2}, Value(7.0));
  for (int r = 2; r <= 1000; ++r) sheet.setFormula({r, 2}, deep, Notation::R1C1);
  EXPECT_EQ(sheet.value({1000, 2}), Value(7.0));
}

TEST_F(Evaluation, DefinedNames) {
  Sheet& chart = book.addSheet("成长图");
  for (int r = 3; r <= 5; ++r) {
    sheet.setValue({r, 2}, Value("学生" + std::to_string(r)));
    for (int c = 3; c <= 5; ++c) sheet.setValue({r, c}, Value(r * 10.0 + c));
  }
  chart.setValue({2, 1}, Value(2.0));
  book.defineName("学生", "=OFFSET(试卷分!R2C2,成长图!R2C1,0)", Notation::R1C1);
  book.defineName("合计", "=SUM(学生:试卷分!R5C5)", Notation::R1C1);
  EXPECT_EQ(chart.value({1, 1}), Value());
  chart.setFormula({1, 1}, "=合计", Notation::A1);
  // 学生 is B4; B4:E5 sums 43+44+45+53+54+55.
  EXPECT_EQ(chart.value({1, 1}), Value(294.0));
  chart.setFormula({1, 2}, "=nosuchname+1", Notation::A1);
  EXPECT_EQ(chart.value({1, 2}), Value(ErrorCode::Name));
  EXPECT_EQ(book.nameFormulaText(*book.findName("学生"), Notation::A1), "=OFFSET(试卷分!$B$2,成长图!$A$2,0)");
  // Names are found without regard to case.
  EXPECT_NE(book.findName("合计"), nullptr);
  book.defineName("Total", "=1", Notation::A1);
  EXPECT_NE(book.findName("TOTAL"), nullptr);
}

TEST_F(Evaluation, NamesThatUseThemselvesGiveAnError) {
  book.defineName("甲", "=乙+1", Notation::A1);
  book.defineName("乙", "=甲+1", Notation::A1);
  EXPECT_EQ(eval("=甲"), Value(ErrorCode::Ref));
}

TEST_F(Evaluation, UnknownFunctionGivesNameError) { EXPECT_EQ(eval("=NOSUCHFUNC(1)"), Value(ErrorCode::Name)); }

TEST_F(Evaluation, InvalidNamesAreRefused) {
  for (const char* name : {"", "A1", "R1C1", "R", "c", "1abc", "TRUE", "a b", "XFD1"})
    EXPECT_THROW(book.defineName(name, "=1", Notation::A1), EngineError) << name;
  for (const char* name : {"成绩", "学生", "Print_Titles", "_x", "a.b", "ABCD1"})
    EXPECT_NO_THROW(book.defineName(name, "=1", Notation::A1)) << name;
}

}  // namespace
}  // namespace tallowin::engine
