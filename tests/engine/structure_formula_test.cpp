// Formulas and defined names after rows, columns or cells are inserted or deleted.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Error.h"
#include "engine/Workbook.h"

namespace tallowin::engine {
namespace {

class StructureFormulas : public ::testing::Test {
 protected:
  Workbook book;
  Sheet& raw = book.addSheet("试卷分");
  Sheet& report = book.addSheet("报表");

  std::string a1(const Sheet& sheet, CellPos pos) { return sheet.formulaText(pos, Notation::A1).value_or("<none>"); }
  std::string r1c1(const Sheet& sheet, CellPos pos) {
    return sheet.formulaText(pos, Notation::R1C1).value_or("<none>");
  }
};

struct EditCase {
  const char* what;
  std::function<void(Workbook&, Sheet&)> edit;
  const char* formula;  // written in A1 into `before` of 试卷分
  CellPos before;
  CellPos after;
  const char* expected;
};

TEST_F(StructureFormulas, ReferencesNameTheSameCellsAfterAnEdit) {
  auto insertRows = [](std::int32_t row, std::int32_t n) {
    return [=](Workbook& b, Sheet& s) { b.insertRows(s, row, n); };
  };
  auto deleteRows = [](std::int32_t row, std::int32_t n) {
    return [=](Workbook& b, Sheet& s) { b.deleteRows(s, row, n); };
  };
  auto insertColumns = [](std::int32_t col, std::int32_t n) {
    return [=](Workbook& b, Sheet& s) { b.insertColumns(s, col, n); };
  };
  auto deleteColumns = [](std::int32_t col, std::int32_t n) {
    return [=](Workbook& b, Sheet& s) { b.deleteColumns(s, col, n); };
  };
  auto insertCells = [](Area block, ShiftDirection shift) {
    return [=](Workbook& b, Sheet& s) { b.insertCells(s, block, shift); };
  };
  auto deleteCells = [](Area block, ShiftDirection shift) {
    return [=](Workbook& b, Sheet& s) { b.deleteCells(s, block, shift); };
  };
  const CellPos h1{1, 8}, h20{20, 8};
  const std::vector<EditCase> cases{
      {"row inserted inside", insertRows(4, 1), "=SUM(C3:C5)", h1, h1, "=SUM(C3:C6)"},
      {"row inserted at the first row", insertRows(3, 1), "=SUM(C3:C5)", h1, h1, "=SUM(C4:C6)"},
      {"row inserted after the last row", insertRows(6, 1), "=SUM(C3:C5)", h1, h1, "=SUM(C3:C5)"},
      {"rows inserted above the formula", insertRows(2, 3), "=SUM(C3:C5)", h20, {23, 8}, "=SUM(C6:C8)"},
      {"row deleted inside", deleteRows(4, 1), "=SUM(C3:C5)", h1, h1, "=SUM(C3:C4)"},
      {"all rows deleted", deleteRows(3, 3), "=SUM(C3:C5)", h1, h1, "=SUM(#REF!)"},
      {"rows deleted over the top", deleteRows(2, 2), "=SUM(C3:C5)", h20, {18, 8}, "=SUM(C2:C3)"},
      {"cell deleted in a sum", deleteRows(4, 1), "=C4+C5", h20, {19, 8}, "=#REF!+C4"},
      {"mixed references", insertRows(4, 1), "=C$3+$C3+C$5", {5, 4}, {6, 4}, "=C$3+$C3+C$6"},
      {"whole rows grow", insertRows(12, 1), "=SUM(11:13)", h1, h1, "=SUM(11:14)"},
      {"whole rows deleted", deleteRows(11, 3), "=SUM($11:$13)", h1, h1, "=SUM(#REF!)"},
      {"whole rows and a column edit", insertColumns(1, 1), "=SUM($11:$13)", h1, {1, 9}, "=SUM($11:$13)"},
      {"whole columns and a row edit", insertRows(1, 1), "=SUM(A:B)", h1, {2, 8}, "=SUM(A:B)"},
      {"whole columns grow", insertColumns(2, 1), "=SUM(A:B)", h1, {1, 9}, "=SUM(A:C)"},
      {"column inserted before", insertColumns(3, 1), "=C3", h1, {1, 9}, "=D3"},
      {"column deleted", deleteColumns(3, 1), "=$C$3*2", h1, {1, 7}, "=#REF!*2"},
      {"cells inserted down in the column", insertCells({4, 3, 4, 3}, ShiftDirection::Down), "=SUM(C3:C5)", h1, h1,
       "=SUM(C3:C6)"},
      {"cells inserted down, area wider than the block", insertCells({4, 3, 4, 3}, ShiftDirection::Down), "=SUM(B3:C5)",
       h1, h1, "=SUM(B3:C5)"},
      {"cells inserted down, block wider than the area", insertCells({4, 2, 4, 4}, ShiftDirection::Down), "=SUM(C3:C5)",
       h1, h1, "=SUM(C3:C6)"},
      {"cells deleted up", deleteCells({3, 3, 5, 3}, ShiftDirection::Up), "=C10+SUM(C3:C5)", h1, h1, "=C7+SUM(#REF!)"},
      {"cells inserted right", insertCells({4, 3, 4, 4}, ShiftDirection::Right), "=E4+SUM(E4:E5)", h1, h1,
       "=G4+SUM(E4:E5)"},
      {"the formula's cell moves with a block",
       insertCells({1, 8, 1, 8}, ShiftDirection::Down),
       "=H5+G1",
       h1,
       {2, 8},
       "=H6+G1"},
      {"pushed past the last row",
       insertRows(1, 1),
       "=C1048576+SUM(C5:C1048576)",
       h1,
       {2, 8},
       "=#REF!+SUM(C6:C1048576)"},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    Workbook b;
    Sheet& s = b.addSheet("试卷分");
    s.setFormula(c.before, c.formula, Notation::A1);
    c.edit(b, s);
    EXPECT_EQ(s.formulaText(c.after, Notation::A1).value_or("<none>"), c.expected);
    if (c.after != c.before) {
      EXPECT_FALSE(s.hasFormula(c.before));
    }
  }
}

TEST_F(StructureFormulas, SumsKeepTheirCells) {
  for (std::int32_t row = 3; row <= 5; ++row) raw.setValue({row, 3}, Value(double(row - 2)));
  raw.setFormula({1, 8}, "=SUM(C3:C5)", Notation::A1);
  EXPECT_EQ(raw.value({1, 8}), Value(6.0));
  book.insertRows(raw, 4, 1);
  EXPECT_EQ(raw.value({1, 8}), Value(6.0));  // 1, (new row), 2, 3
  raw.setValue({4, 3}, Value(10.0));
  EXPECT_EQ(raw.value({1, 8}), Value(16.0));  // the new row is inside the sum
  book.deleteRows(raw, 3, 1);
  EXPECT_EQ(a1(raw, {1, 8}), "=SUM(C3:C5)");
  EXPECT_EQ(raw.value({1, 8}), Value(15.0));
}

TEST_F(StructureFormulas, DeletedCellGivesRefError) {
  raw.setValue({4, 3}, Value(80.0));
  raw.setFormula({10, 5}, "=C4", Notation::A1);
  EXPECT_EQ(raw.value({10, 5}), Value(80.0));
  book.deleteRows(raw, 4, 1);
  EXPECT_EQ(a1(raw, {9, 5}), "=#REF!");
  EXPECT_EQ(r1c1(raw, {9, 5}), "=#REF!");
  EXPECT_EQ(raw.value({9, 5}), Value(ErrorCode::Ref));
}

TEST_F(StructureFormulas, OtherSheetsFollowTheEditedSheet) {
  report.setFormula({2, 2}, "=试卷分!R3C3", Notation::R1C1);
  report.setFormula({3, 2}, "=试卷分!C3+C3", Notation::A1);  // the second C3 is on 报表
  raw.setValue({3, 3}, Value(95.0));
  report.setValue({3, 3}, Value(1.0));
  book.insertColumns(raw, 3, 1);
  EXPECT_EQ(r1c1(report, {2, 2}), "=试卷分!R3C4");
  EXPECT_EQ(a1(report, {2, 2}), "=试卷分!$D$3");
  EXPECT_EQ(a1(report, {3, 2}), "=试卷分!D3+C3");
  EXPECT_EQ(report.value({2, 2}), Value(95.0));
  EXPECT_EQ(report.value({3, 2}), Value(96.0));
}

// A sheet found without formulas by one edit is passed over by the next
// only while nothing could have put a formula into it since.
TEST_F(StructureFormulas, FormulasAddedAfterAnEditFollowTheNextOne) {
  struct Case {
    const char* how;
    std::function<void(Workbook&, Sheet&)> addFormula;  // puts =试卷分!C3 into B2 of 报表
  };
  const std::vector<Case> cases{
      {"typed",
       [](Workbook&, Sheet& s) {
         s.setFormula({2, 2}, "=试卷分!C3", Notation::A1);
       }},
      {"a tree",
       [](Workbook& b, Sheet& s) {
         s.setFormulaTree({2, 2}, b.parseFormula("=试卷分!C3", Notation::A1, {2, 2}));
       }},
      {"through the store",
       [](Workbook& b, Sheet& s) {
         s.store().obtain({2, 2}).formula = b.parseFormula("=试卷分!C3", Notation::A1, {2, 2});
       }},
      {"filled down",
       [](Workbook& b, Sheet& s) {
         s.setFormula({1, 2}, "=试卷分!C2", Notation::A1);
         b.fillDown(s, {1, 2, 2, 2});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Workbook fresh;
    Sheet& scores = fresh.addSheet("试卷分");
    Sheet& other = fresh.addSheet("报表");
    other.setValue({1, 1}, Value("标题"));
    fresh.insertRows(scores, 1, 1);  // 报表 is walked and found without formulas
    scores.setValue({3, 3}, Value(95.0));
    c.addFormula(fresh, other);
    EXPECT_EQ(other.value({2, 2}), Value(95.0));
    fresh.insertRows(scores, 1, 2);
    EXPECT_EQ(other.formulaText({2, 2}, Notation::A1).value_or("<none>"), "=试卷分!C5");
    EXPECT_EQ(other.value({2, 2}), Value(95.0));
  }
}

TEST_F(StructureFormulas, MovedFormulaKeepsItsReferencesToOtherSheets) {
  report.setValue({1, 1}, Value(7.0));
  raw.setFormula({5, 8}, "=报表!A1", Notation::A1);
  book.insertRows(raw, 1, 2);
  EXPECT_EQ(a1(raw, {7, 8}), "=报表!A1");
  EXPECT_EQ(r1c1(raw, {7, 8}), "=报表!R[-6]C[-7]");
  EXPECT_EQ(raw.value({7, 8}), Value(7.0));
}

struct RelativeCase {
  std::int32_t insertedColumn;
  CellPos formulaAfter;
  const char* r1c1;
  const char* a1;
};

// =RC[-1] in D5 reads C5, which holds 42; wherever the column goes in, the
// formula still reads the cell that holds 42.
TEST_F(StructureFormulas, RelativeReferenceFollowsItsCell) {
  const std::vector<RelativeCase> cases{
      {3, {5, 5}, "=RC[-1]", "=D5"},  // between: both move
      {4, {5, 5}, "=RC[-2]", "=C5"},  // at the formula's column: only the formula moves
      {5, {5, 4}, "=RC[-1]", "=C5"},  // after: nothing moves
  };
  for (const RelativeCase& c : cases) {
    SCOPED_TRACE(c.insertedColumn);
    Workbook b;
    Sheet& s = b.addSheet("试卷分");
    s.setValue({5, 3}, Value(42.0));
    s.setFormula({5, 4}, "=RC[-1]", Notation::R1C1);
    b.insertColumns(s, c.insertedColumn, 1);
    EXPECT_EQ(s.formulaText(c.formulaAfter, Notation::R1C1).value_or("<none>"), c.r1c1);
    EXPECT_EQ(s.formulaText(c.formulaAfter, Notation::A1).value_or("<none>"), c.a1);
    EXPECT_EQ(s.value(c.formulaAfter), Value(42.0));
  }
}

// A filled-down column shares one tree; when the column moves as a whole it
// still shares one (new) tree, and a formula the edit does not touch keeps its own.
TEST_F(StructureFormulas, SharedTreesStayShared) {
  raw.setFormula({3, 34}, "=SUM(RC3:RC32)", Notation::R1C1);
  book.fillDown(raw, {3, 34, 999, 34});
  report.setFormula({1, 1}, "=试卷分!R1C1", Notation::R1C1);
  const ExprPtr untouched = report.formula({1, 1});
  raw.setValue({500, 20}, Value(3.0));
  book.insertColumns(raw, 16, 1);
  const ExprPtr first = raw.formula({3, 35});
  ASSERT_NE(first, nullptr);
  for (std::int32_t row = 4; row <= 999; ++row) ASSERT_EQ(raw.formula({row, 35}), first) << row;
  EXPECT_EQ(r1c1(raw, {3, 35}), "=SUM(RC3:RC33)");
  EXPECT_EQ(report.formula({1, 1}), untouched);
  EXPECT_EQ(raw.value({500, 35}), Value(3.0));
}

// Cells sharing =R[-1]C move alike but their references do not: each cell
// gets what its own place gives.
TEST_F(StructureFormulas, SharedRelativeTreeAcrossTheInsertedRow) {
  raw.setValue({4, 2}, Value(1.0));
  raw.setFormula({5, 2}, "=R[-1]C+1", Notation::R1C1);
  book.fillDown(raw, {5, 2, 10, 2});  // B5..B10 = 2..7
  book.insertRows(raw, 8, 1);
  const std::vector<std::pair<std::int32_t, const char*>> expected{
      {5, "=R[-1]C+1"}, {7, "=R[-1]C+1"}, {9, "=R[-2]C+1"}, {10, "=R[-1]C+1"}, {11, "=R[-1]C+1"}};
  for (const auto& [row, text] : expected) EXPECT_EQ(r1c1(raw, {row, 2}), text) << row;
  EXPECT_EQ(raw.value({11, 2}), Value(7.0));
}

// For a block, whether a reference lies in the block's columns depends on the
// cell when its columns are relative, so two cells sharing =R5C[-1] differ.
TEST_F(StructureFormulas, SharedTreeAcrossABlocksColumns) {
  const ExprPtr tree = book.parseFormula("=R5C[-1]", Notation::R1C1, {1, 4});
  raw.setFormulaTree({1, 4}, tree);
  raw.setFormulaTree({1, 5}, tree);
  book.insertCells(raw, {2, 3, 2, 3}, ShiftDirection::Down);
  EXPECT_EQ(a1(raw, {1, 4}), "=C$6");
  EXPECT_EQ(a1(raw, {1, 5}), "=D$5");
}

// A relative reference that leaves the grid names no cells; once its cell
// moves it stays an error instead of starting to name the cells it now could.
TEST_F(StructureFormulas, OffGridRelativeReferenceStaysAnError) {
  const ExprPtr tree = book.parseFormula("=报表!R[-2]C", Notation::R1C1, {5, 2});
  for (std::int32_t row = 1; row <= 4; ++row) raw.setFormulaTree({row, 2}, tree);
  book.insertRows(raw, 1, 1);
  EXPECT_EQ(a1(raw, {2, 2}), "=#REF!");
  EXPECT_EQ(a1(raw, {3, 2}), "=#REF!");
  EXPECT_EQ(a1(raw, {4, 2}), "=报表!B1");
  EXPECT_EQ(a1(raw, {5, 2}), "=报表!B2");
  EXPECT_EQ(raw.value({3, 2}), Value(ErrorCode::Ref));
}

TEST_F(StructureFormulas, NamesFollow) {
  book.defineName("总分", "=试卷分!$C$3:$C$5", Notation::A1);
  book.defineName("首格", "=$C$3", Notation::A1, raw.id());
  book.defineName("报表格", "=报表!$C$3", Notation::A1);
  book.defineName("右邻", "=试卷分!B1", Notation::A1);  // relative: from A1, one column right
  book.insertRows(raw, 4, 1);
  book.insertColumns(raw, 1, 1);
  EXPECT_EQ(book.nameFormulaText(*book.findName("总分"), Notation::A1), "=试卷分!$D$3:$D$6");
  EXPECT_EQ(book.nameFormulaText(*book.findName("首格"), Notation::A1), "=试卷分!$D$3");
  EXPECT_EQ(book.nameFormulaText(*book.findName("报表格"), Notation::A1), "=报表!$C$3");
  EXPECT_EQ(book.nameFormulaText(*book.findName("右邻"), Notation::A1), "=试卷分!C1");
  raw.setValue({4, 4}, Value(5.0));
  report.setFormula({1, 1}, "=SUM(总分)", Notation::A1);
  EXPECT_EQ(report.value({1, 1}), Value(5.0));
  book.deleteRows(raw, 3, 4);
  EXPECT_EQ(book.nameFormulaText(*book.findName("总分"), Notation::A1), "=#REF!");
  EXPECT_EQ(report.value({1, 1}), Value(ErrorCode::Ref));
}

}  // namespace
}  // namespace tallowin::engine
