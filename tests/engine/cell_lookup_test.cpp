// A cell is found in one step where its column has a cell in every row from
// the first, and by a search elsewhere: either way the same cell, and a row
// without one reads as absent.
#include <gtest/gtest.h>

#include <vector>

#include "engine/CellStore.h"

namespace tallowin::engine {
namespace {

struct Lookup {
  const char* name;
  std::vector<std::int32_t> rows;     // stored in column 2
  std::vector<std::int32_t> present;  // rows that must be found
  std::vector<std::int32_t> absent;   // rows that must not
  std::int32_t lowerRow;              // lower_bound of this row ...
  std::int32_t expectedLower;         // ... is this stored row, 0 for the end
};

class CellLookup : public ::testing::TestWithParam<Lookup> {};

TEST_P(CellLookup, FindsEveryStoredRowAndNoOther) {
  CellStore store;
  for (const std::int32_t row : GetParam().rows) store.obtain({row, 2}).value = Value(static_cast<double>(row));
  for (const std::int32_t row : GetParam().present) {
    const Cell* cell = store.find({row, 2});
    ASSERT_NE(cell, nullptr) << row;
    EXPECT_EQ(cell->value.asNumber(), row);
  }
  for (const std::int32_t row : GetParam().absent) EXPECT_EQ(store.find({row, 2}), nullptr) << row;

  const CellColumn& column = store.columns().at(2);
  const auto lower = column.lower_bound(GetParam().lowerRow);
  if (GetParam().expectedLower == 0)
    EXPECT_EQ(lower, column.end());
  else
    EXPECT_EQ(lower->first, GetParam().expectedLower);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, CellLookup,
    ::testing::Values(
        // rows 3..8 without a gap: every row sits where it is guessed
        Lookup{"Dense", {3, 4, 5, 6, 7, 8}, {3, 5, 8}, {1, 2, 9, 100}, 6, 6},
        // a gap after row 4: rows below it sit before their guess
        Lookup{"GapInTheMiddle", {3, 4, 10, 11, 12}, {3, 4, 10, 12}, {5, 6, 7, 9, 13}, 5, 10},
        // a guess that lands on a row of its own that is not the one asked for
        Lookup{"GuessOnAnotherRow", {1, 3, 4, 5}, {1, 3, 5}, {2, 6}, 2, 3},
        Lookup{"OneCell", {7}, {7}, {1, 6, 8}, 8, 0},
        Lookup{"LastRowOfTheGrid", {1, kMaxRows}, {1, kMaxRows}, {2, kMaxRows - 1}, kMaxRows - 1, kMaxRows}),
    [](const ::testing::TestParamInfo<Lookup>& test) { return test.param.name; });

TEST(CellLookupAdding, AddingReportsWhetherTheCellIsNew) {
  CellStore store;
  bool added = false;
  store.obtain({5, 1}, added).value = Value(1.0);
  EXPECT_TRUE(added);
  store.obtain({2, 1}, added).value = Value(2.0);  // before the first: inserted
  EXPECT_TRUE(added);
  EXPECT_EQ(store.obtain({5, 1}, added).value.asNumber(), 1.0);
  EXPECT_FALSE(added);
  EXPECT_EQ(store.obtain({2, 1}, added).value.asNumber(), 2.0);
  EXPECT_FALSE(added);
  EXPECT_EQ(store.size(), 2U);
}

}  // namespace
}  // namespace tallowin::engine
