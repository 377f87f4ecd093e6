// Finding the formulas that take part in circular references.
#include <gtest/gtest.h>

#include "engine/Cycles.h"
#include "engine/Workbook.h"

namespace tallowin::engine {
namespace {

class Cycles : public ::testing::Test {
 protected:
  Workbook book;
  Sheet& sheet = book.addSheet("成绩");
  Sheet& other = book.addSheet("汇总");

  void formula(Sheet& s, CellPos pos, std::string_view text) { s.setFormula(pos, text, Notation::A1); }
};

TEST_F(Cycles, FindsEachCellOfEveryCycleAndNoOther) {
  formula(sheet, {1, 1}, "=A1+1");  // reads itself
  formula(sheet, {2, 1}, "=B2");    // A2 -> B2 -> C2 -> A2
  formula(sheet, {2, 2}, "=C2*2");
  formula(sheet, {2, 3}, "=SUM(A1:A2)");       // also reads A1, whose cycle is its own
  formula(sheet, {3, 1}, "=A2+1");             // reads the cycle, is in none
  formula(other, {1, 1}, "=SUM(成绩!A4:A5)");  // across sheets: 汇总!A1 -> 成绩!A4 -> 汇总!A1
  formula(sheet, {4, 1}, "=汇总!A1");
  formula(sheet, {6, 1}, "=SUM(A7:A9)");  // a plain chain
  formula(sheet, {7, 1}, "=A8");
  formula(sheet, {8, 1}, "=1");
  book.defineName("总分", "=成绩!$D$1", Notation::A1);
  formula(sheet, {1, 4}, "=总分+1");  // D1 reads itself through a name
  const std::vector<CellAt> found = cellsInCycles(book);
  // In tab order, column by column.
  const std::vector<CellAt> expected{{sheet.id(), {1, 1}}, {sheet.id(), {2, 1}}, {sheet.id(), {4, 1}},
                                     {sheet.id(), {2, 2}}, {sheet.id(), {2, 3}}, {sheet.id(), {1, 4}},
                                     {other.id(), {1, 1}}};
  EXPECT_EQ(found, expected);
}

TEST_F(Cycles, ALongChainIsSearchedWithoutExhaustingTheStack) {
  for (int r = 1; r < 50000; ++r) formula(sheet, {r, 1}, "=A" + std::to_string(r + 1) + "+1");
  EXPECT_TRUE(cellsInCycles(book).empty());
  formula(sheet, {50000, 1}, "=A1");
  EXPECT_EQ(cellsInCycles(book).size(), 50000u);
}

}  // namespace
}  // namespace tallowin::engine
