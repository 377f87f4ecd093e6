// RANK, RANK.EQ, RANK.AVG and PERCENTRANK, and the rank column the add-in
// fills down and freezes.
#include "functions_test_support.h"

namespace tallowin::engine::testing {
namespace {

class RankFunctions : public FunctionSheet {
 protected:
  void SetUp() override {
    // C3:C9 = 95, 90, 90, 80, "缺考", TRUE, blank
    setColumn(3, 3, {num(95), num(90), num(90), num(80), Value("缺考"), Value(true)});
  }
};

TEST_F(RankFunctions, TiesShareTheBestRankAndSkipTheNext) {
  expectAll({
      {"=RANK(C3,C3:C9)", num(1)},
      {"=RANK(C4,C3:C9)", num(2)},
      {"=RANK(C5,C3:C9)", num(2)},
      {"=RANK(C6,C3:C9)", num(4)},
      {"=RANK(C6,C3:C9,0)", num(4)},
      {"=RANK(C6,C3:C9,1)", num(1)},  // ascending
      {"=RANK(C4,C3:C9,1)", num(2)},
      {"=RANK(C3,C3:C9,-1)", num(4)},  // any non-zero order is ascending
      {"=RANK(90,C3:C9)", num(2)},
      {"=RANK.EQ(C5,C3:C9)", num(2)},
      {"=RANK.AVG(C4,C3:C9)", num(2.5)},
      {"=RANK.AVG(C4,C3:C9,1)", num(2.5)},
      {"=RANK.AVG(C3,C3:C9)", num(1)},
      {"=rank.avg(C6,C3:C9)", num(4)},
  });
}

TEST_F(RankFunctions, NumbersNotInTheRangeHaveNoRank) {
  expectAll({
      {"=RANK(85,C3:C9)", err(ErrorCode::NA)},
      {"=RANK(C9,C3:C9)", err(ErrorCode::NA)},     // an empty cell
      {"=RANK(1,C3:C9)", err(ErrorCode::NA)},      // TRUE in the range takes no part
      {"=RANK(C7,C3:C9)", err(ErrorCode::Value)},  // a text that is no number
      {"=RANK(1/0,C3:C9)", err(ErrorCode::Div0)},
      {"=RANK(95,95)", err(ErrorCode::Value)},  // the second argument must be a range
      {"=RANK(95,C3:C9,\"x\")", err(ErrorCode::Value)},
  });
}

TEST_F(RankFunctions, RankColumnFilledDownAndFrozen) {
  Sheet& ranks = book.addSheet("学科名次");
  const std::vector<double> scores{95, 90, 90, 80, 100};
  for (std::size_t i = 0; i < scores.size(); ++i) ranks.setValue({3 + static_cast<std::int32_t>(i), 3}, num(scores[i]));
  ranks.setFormula({3, 4}, "=RANK(RC[-1],R3C[-1]:R999C[-1])", Notation::R1C1);
  book.fillDown(ranks, Area{3, 4, 999, 4});
  EXPECT_EQ(ranks.formulaText({7, 4}, Notation::A1), "=RANK(C7,C$3:C$999)");
  const std::vector<Value> expected{num(2), num(3), num(3), num(5), num(1), err(ErrorCode::NA)};
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(ranks.value({3 + static_cast<std::int32_t>(i), 4}), expected[i]) << "row " << 3 + i;

  book.pasteValues(ranks, Area{3, 4, 999, 4}, ranks, {3, 4});
  EXPECT_FALSE(ranks.hasFormula({3, 4}));
  ranks.setValue({3, 3}, num(10));  // frozen: a later change of a mark changes no rank
  EXPECT_EQ(ranks.value({3, 4}), num(2));
  EXPECT_EQ(ranks.value({8, 4}), err(ErrorCode::NA));
}

TEST_F(RankFunctions, RanksFollowAChangedMark) {
  sheet.setFormula({3, 4}, "=RANK(C6,C3:C9)", Notation::A1);
  EXPECT_EQ(sheet.value({3, 4}), num(4));
  sheet.setValue({6, 3}, num(99));
  EXPECT_EQ(sheet.value({3, 4}), num(1));
}

TEST_F(RankFunctions, PercentRankTruncatesToItsSignificance) {
  // A1:A10 = 13 12 11 8 4 3 2 1 1 1; sorted 1 1 1 2 3 4 8 11 12 13 (9 steps).
  setColumn(1, 1, {num(13), num(12), num(11), num(8), num(4), num(3), num(2), num(1), num(1), num(1)});
  expectAll({
      {"=PERCENTRANK(A1:A10,2)", num(0.333)},   // 3/9
      {"=PERCENTRANK(A1:A10,4)", num(0.555)},   // 5/9
      {"=PERCENTRANK(A1:A10,8)", num(0.666)},   // 6/9
      {"=PERCENTRANK(A1:A10,5)", num(0.583)},   // (5 + 1/4)/9, between 4 and 8
      {"=PERCENTRANK(A1:A10,8,2)", num(0.66)},  // truncated, not rounded
      {"=PERCENTRANK(A1:A10,8,5)", num(0.66666)},
      {"=PERCENTRANK(A1:A10,1)", num(0)},
      {"=PERCENTRANK(A1:A10,13)", num(1)},
      {"=PERCENTRANK(A1:A10,14)", err(ErrorCode::NA)},
      {"=PERCENTRANK(A1:A10,0.5)", err(ErrorCode::NA)},
      {"=PERCENTRANK(A1:A10,2,0)", err(ErrorCode::Num)},
      {"=PERCENTRANK(Z1:Z9,2)", err(ErrorCode::Num)},
      {"=PERCENTRANK(7,7)", num(1)},
  });
}

}  // namespace
}  // namespace tallowin::engine::testing
