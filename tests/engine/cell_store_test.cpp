// The cell store keeps each column's cells sorted by row whatever order they
// are added in, and removing cells from a band leaves the rest as they were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/CellStore.h"

namespace tallowin::engine {
namespace {

std::vector<CellPos> walk(const CellStore& store, const Area& area) {
  std::vector<CellPos> seen;
  store.forEach(area, [&](CellPos pos, const Cell&) { seen.push_back(pos); });
  return seen;
}

struct AddOrder {
  const char* name;
  std::vector<std::int32_t> rows;
};

class CellStoreOrder : public ::testing::TestWithParam<AddOrder> {};

TEST_P(CellStoreOrder, CellsComeOutInRowOrderWithTheirValues) {
  CellStore store;
  for (const std::int32_t row : GetParam().rows) store.obtain({row, 3}).value = Value(static_cast<double>(row * 10));
  store.obtain({7, 2}).value = Value("左边");

  EXPECT_EQ(walk(store, Area{1, 1, kMaxRows, kMaxCols}),
            (std::vector<CellPos>{{7, 2}, {1, 3}, {2, 3}, {5, 3}, {9, 3}, {1000, 3}}));
  EXPECT_EQ(walk(store, Area{2, 3, 9, 3}), (std::vector<CellPos>{{2, 3}, {5, 3}, {9, 3}}));
  for (const std::int32_t row : {1, 2, 5, 9, 1000}) {
    ASSERT_NE(store.find({row, 3}), nullptr) << row;
    EXPECT_EQ(store.find({row, 3})->value.asNumber(), row * 10);
  }
  EXPECT_EQ(store.find({3, 3}), nullptr);
  EXPECT_EQ(store.find({7, 4}), nullptr);
  EXPECT_EQ(store.size(), 6U);
  EXPECT_EQ(store.boundingArea(), (Area{1, 2, 1000, 3}));
}

INSTANTIATE_TEST_SUITE_P(AnyOrder, CellStoreOrder,
                         ::testing::Values(AddOrder{"Ascending", {1, 2, 5, 9, 1000}},
                                           AddOrder{"Descending", {1000, 9, 5, 2, 1}},
                                           AddOrder{"Mixed", {5, 1000, 1, 9, 2}},
                                           AddOrder{"Repeated", {5, 1, 5, 1000, 9, 2, 1, 1000}}),
                         [](const ::testing::TestParamInfo<AddOrder>& param) { return std::string(param.param.name); });

TEST(CellStore, ObtainingAStoredCellKeepsIt) {
  CellStore store;
  store.obtain({4, 1}).value = Value(87.5);
  store.obtain({4, 1}).style = 3;
  EXPECT_EQ(store.find({4, 1})->value.asNumber(), 87.5);
  EXPECT_EQ(store.find({4, 1})->style, 3U);
  EXPECT_EQ(store.size(), 1U);
}

TEST(CellStore, FilterRemovesOnlyTheRejectedCellsOfTheArea) {
  CellStore store;
  for (std::int32_t row = 1; row <= 10; ++row)
    for (std::int32_t col = 1; col <= 3; ++col) store.obtain({row, col}).value = Value(static_cast<double>(row));
  // Rows 3..8 of columns B and C: the odd rows go, the even ones get a mark.
  store.filter(Area{3, 2, 8, 3}, [](CellPos pos, Cell& cell) {
    if (pos.row % 2 == 1) return false;
    cell.style = 9;
    return true;
  });
  EXPECT_EQ(walk(store, Area{1, 2, 10, 2}),
            (std::vector<CellPos>{{1, 2}, {2, 2}, {4, 2}, {6, 2}, {8, 2}, {9, 2}, {10, 2}}));
  EXPECT_EQ(walk(store, Area{1, 1, 10, 1}).size(), 10U);  // column A is outside the area
  for (const std::int32_t row : {4, 6, 8}) {
    EXPECT_EQ(store.find({row, 3})->style, 9U);
    EXPECT_EQ(store.find({row, 3})->value.asNumber(), row);
  }
  EXPECT_EQ(store.find({9, 3})->value.asNumber(), 9);
  EXPECT_EQ(store.find({9, 3})->style, kDefaultStyle);
}

TEST(CellStore, AColumnEmptiedByFilterOrEraseIsGone) {
  CellStore store;
  store.obtain({2, 5});
  store.obtain({3, 5});
  store.obtain({1, 6});
  store.filter(Area{1, 5, kMaxRows, 5}, [](CellPos, Cell&) { return false; });
  EXPECT_EQ(store.columns().count(5), 0U);
  store.erase({1, 6});
  store.erase({1, 6});  // nothing left to erase
  EXPECT_TRUE(store.empty());
  EXPECT_EQ(store.boundingArea(), std::nullopt);
}

}  // namespace
}  // namespace tallowin::engine
