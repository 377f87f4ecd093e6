// Filling a sheet through the bulk load, as reading a file does.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Sheet.h"
#include "engine/SheetBulkLoad.h"
#include "engine/Workbook.h"

namespace tallowin::engine {
namespace {

struct Put {
  CellPos pos;
  StyleId style;
  double number;
};

// The stored cells column by column: (row, col, style, number).
std::vector<std::vector<double>> storedCells(const Sheet& sheet) {
  std::vector<std::vector<double>> cells;
  sheet.forEachCell(Area{1, 1, kMaxRows, kMaxCols}, [&](CellPos pos, const Cell& cell) {
    cells.push_back({static_cast<double>(pos.row), static_cast<double>(pos.col), static_cast<double>(cell.style),
                     cell.value.isNumber() ? cell.value.asNumber() : -1});
  });
  return cells;
}

TEST(SheetBulkLoad, CellsLandInTheirColumnsInRowOrderWhateverOrderTheyCome) {
  struct Case {
    const char* what;
    std::vector<Put> puts;
    std::vector<std::vector<double>> stored;
  };
  const std::vector<Case> cases = {
      {"row by row, as a file gives them",
       {{{1, 1}, 0, 1}, {{1, 2}, 0, 2}, {{2, 1}, 0, 3}, {{2, 2}, 0, 4}},
       {{1, 1, 0, 1}, {2, 1, 0, 3}, {1, 2, 0, 2}, {2, 2, 0, 4}}},
      {"a row given after a later one", {{{5, 1}, 0, 5}, {{2, 1}, 0, 2}}, {{2, 1, 0, 2}, {5, 1, 0, 5}}},
      {"a cell given twice keeps the later one, format and all",
       {{{3, 2}, 1, 7}, {{4, 2}, 0, 8}, {{3, 2}, 0, 9}},
       {{3, 2, 0, 9}, {4, 2, 0, 8}}},
      {"the last column of the grid", {{{kMaxRows, kMaxCols}, 0, 1}}, {{kMaxRows, kMaxCols, 0, 1}}},
  };
  // The cell's value set after the put, or given with it.
  for (const bool withValue : {false, true})
    for (const Case& test : cases) {
      SCOPED_TRACE(std::string(test.what) + (withValue ? ", value given with the put" : ""));
      Workbook book;
      Sheet& sheet = book.addSheet("成绩");
      {
        SheetBulkLoad load(sheet, 1000);
        for (const Put& put : test.puts) {
          if (withValue)
            load.put(put.pos, put.style, Value(put.number));
          else
            load.put(put.pos, put.style).value = Value(put.number);
        }
      }
      EXPECT_EQ(storedCells(sheet), test.stored);
    }
}

// A cell given again with a value is that value alone: the formula it had
// before is gone, wherever in its column the cell lies.
TEST(SheetBulkLoad, ACellGivenAgainWithAValueLosesItsFormula) {
  for (const std::int32_t row : {1, 2}) {
    SCOPED_TRACE(row);
    Workbook book;
    Sheet& sheet = book.addSheet("成绩");
    {
      SheetBulkLoad load(sheet, 2);
      load.put({1, 1}, 3).formula = book.parseFormula("1+1", Notation::A1, {1, 1});
      load.put({2, 1}, 3).formula = book.parseFormula("2+2", Notation::A1, {2, 1});
      load.put({row, 1}, kDefaultStyle, Value(7.0));
    }
    const Cell* cell = sheet.store().find({row, 1});
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->formula, nullptr);
    EXPECT_EQ(cell->style, kDefaultStyle);
    EXPECT_EQ(sheet.value({row, 1}), Value(7.0));
  }
}

// A formula put in through the load is computed when the cell is read, and
// the sheet no longer answers from what it knew before the load.
TEST(SheetBulkLoad, AFormulaPutInIsComputedWhenRead) {
  Workbook book;
  Sheet& sheet = book.addSheet("成绩");
  EXPECT_FALSE(sheet.holdsFormulas());
  {
    SheetBulkLoad load(sheet, 2);
    load.put({1, 1}, kDefaultStyle).value = Value(40.0);
    load.put({1, 2}, kDefaultStyle).formula = book.parseFormula("A1*2", Notation::A1, {1, 2});
    ASSERT_NE(load.find({1, 2}), nullptr);
    EXPECT_EQ(load.find({2, 2}), nullptr);
  }
  EXPECT_TRUE(sheet.holdsFormulas());
  EXPECT_EQ(sheet.value({1, 2}), Value(80.0));
}

}  // namespace
}  // namespace tallowin::engine
