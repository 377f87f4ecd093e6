// Arrays in formulas: array constants, operators element by element inside
// an argument that takes arrays, and calls made once per element.
#include "functions_test_support.h"

namespace tallowin::engine::testing {
namespace {

class ArrayFormula : public FunctionSheet {};

TEST_F(ArrayFormula, ConstantsAndElementwiseOperators) {
  setColumn(2, 3, {num(90), num(80), num(80), num(70), Value("缺考"), num(60)});  // B3:B8
  setColumn(3, 3, {num(1), num(2), num(3), num(4), num(5), num(6)});              // C3:C8
  expectAll({
      {"=SUM({1,2;3,4})", num(10)},
      {"=SUM({1,\"2\",TRUE})", num(1)},  // an array is read as a range is
      {"={5,6}", num(5)},                // a cell shows the top-left element
      {"=SUMPRODUCT({1,2,3},{4,5,6})", num(32)},
      {"=SUMPRODUCT({1,2,3}+{10;20})", num(36 + 66)},  // a row and a column widen to 3 by 2
      {"=SUMPRODUCT({1,2},{1,2,3})", err(ErrorCode::Value)},
      {"=SUMPRODUCT({1,2,3}*{1,2})", err(ErrorCode::NA)},
      {"=SUMPRODUCT((B3:B8>=80)*1)", num(4)},  // a text compares above every number
      {"=SUMPRODUCT((B3:B8>=80)*C3:C8)", num(1 + 2 + 3 + 5)},
      {"=SUMPRODUCT(B3:B8,C3:C8)", num(90 + 160 + 240 + 280 + 360)},  // the text counts as 0
      {"=SUMPRODUCT(B3:B8*C3:C8)", err(ErrorCode::Value)},            // "缺考"*5
      {"=SUMPRODUCT(ABS({-1,2,-3}))", num(6)},
      {"=SUMPRODUCT(IF({1,0,1},{10,20,30},0))", num(40)},
      {"=SUMPRODUCT({1,#DIV/0!})", err(ErrorCode::Div0)},
  });
}

// The ranking without gaps teachers write: one more than the number of
// distinct marks above the student's.
TEST_F(ArrayFormula, DenseRankThroughCountIfOfEachMark) {
  setColumn(2, 3, {num(90), num(80), num(80), num(70), num(95), num(70)});  // B3:B8
  const std::vector<double> expected{2, 3, 3, 4, 1, 4};
  for (std::int32_t row = 3; row <= 8; ++row)
    sheet.setFormula({row, 4}, "=SUMPRODUCT((B$3:B$8>B" + std::to_string(row) + ")/COUNTIF(B$3:B$8,B$3:B$8))+1",
                     Notation::A1);
  for (std::int32_t row = 3; row <= 8; ++row)
    EXPECT_EQ(sheet.value({row, 4}), num(expected[static_cast<std::size_t>(row - 3)])) << "row " << row;
}

// Outside an array argument a range still means the cell in the formula's
// row, and a formula read on the way keeps its own meaning.
TEST_F(ArrayFormula, OrdinaryFormulasKeepImplicitIntersection) {
  setColumn(2, 3, {num(1), num(2), num(3)});
  sheet.setFormula({4, 3}, "=B3:B5*10", Notation::A1);  // C4: the B4 of its row
  EXPECT_EQ(sheet.value({4, 3}), num(20));
  sheet.setFormula({3, 5}, "=B3:B5*10", Notation::A1);  // E3 computed from inside SUMPRODUCT
  expectAll({{"=SUMPRODUCT(E3:E3+0)", num(10)}, {"=SUMPRODUCT(C4+B3:B5)", num(21 + 22 + 23)}});
}

}  // namespace
}  // namespace tallowin::engine::testing
