// Cells, row and column settings and listeners under structure edits, and the
// edits the engine refuses.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Error.h"
#include "engine/Workbook.h"

namespace tallowin::engine {
namespace {

class StructureCells : public ::testing::Test {
 protected:
  Workbook book;
  Sheet& raw = book.addSheet("试卷分");

  StyleId bold() {
    CellFormat format;
    format.font.bold = true;
    return book.styles().intern(format);
  }
  // The stored cells as "A1=value" texts, column by column.
  std::vector<std::string> contents(const Sheet& sheet) {
    std::vector<CellPos> stored;
    sheet.forEachCell(Area{1, 1, kMaxRows, kMaxCols}, [&](CellPos pos, const Cell&) { stored.push_back(pos); });
    std::vector<std::string> out;
    for (CellPos pos : stored)
      out.push_back(columnName(pos.col) + std::to_string(pos.row) + "=" + describe(sheet.value(pos)));
    return out;
  }
};

TEST_F(StructureCells, ValuesFormulasAndFormatsMoveWithRows) {
  raw.setValue({3, 3}, Value(88.0));
  raw.setStyle({3, 3}, bold());
  raw.setValue({2, 3}, Value("姓名"));
  raw.setFormula({3, 4}, "=C3*2", Notation::A1);
  book.insertRows(raw, 3, 2);
  EXPECT_EQ(raw.value({5, 3}), Value(88.0));
  EXPECT_EQ(raw.styleAt({5, 3}), bold());
  EXPECT_EQ(raw.value({2, 3}), Value("姓名"));
  EXPECT_EQ(raw.value({3, 3}), Value());
  EXPECT_EQ(raw.styleAt({3, 3}), kDefaultStyle);
  EXPECT_EQ(raw.value({5, 4}), Value(176.0));
  book.deleteRows(raw, 1, 4);
  EXPECT_EQ(contents(raw), (std::vector<std::string>{"C1=88", "D1=176"}));
}

struct BlockCase {
  const char* what;
  std::function<void(Workbook&, Sheet&)> edit;
  std::vector<std::string> after;
};

// A 3x3 block A1..C3 holding 1..9 row by row; the edits touch the middle.
TEST_F(StructureCells, BlocksMoveOnlyTheirColumnsOrRows) {
  const std::vector<BlockCase> cases{
      {"insert B2 down",
       [](Workbook& b, Sheet& s) {
         b.insertCells(s, {2, 2, 2, 2}, ShiftDirection::Down);
       },
       {"A1=1", "A2=4", "A3=7", "B1=2", "B3=5", "B4=8", "C1=3", "C2=6", "C3=9"}},
      {"insert B2:C2 right",
       [](Workbook& b, Sheet& s) {
         b.insertCells(s, {2, 2, 2, 3}, ShiftDirection::Right);
       },
       {"A1=1", "A2=4", "A3=7", "B1=2", "B3=8", "C1=3", "C3=9", "D2=5", "E2=6"}},
      {"delete B1:B2 up",
       [](Workbook& b, Sheet& s) {
         b.deleteCells(s, {1, 2, 2, 2}, ShiftDirection::Up);
       },
       {"A1=1", "A2=4", "A3=7", "B1=8", "C1=3", "C2=6", "C3=9"}},
      {"delete A2:B2 left",
       [](Workbook& b, Sheet& s) {
         b.deleteCells(s, {2, 1, 2, 2}, ShiftDirection::Left);
       },
       {"A1=1", "A2=6", "A3=7", "B1=2", "B3=8", "C1=3", "C3=9"}},
      {"insert column B",
       [](Workbook& b, Sheet& s) { b.insertColumns(s, 2, 1); },
       {"A1=1", "A2=4", "A3=7", "C1=2", "C2=5", "C3=8", "D1=3", "D2=6", "D3=9"}},
      {"delete column B",
       [](Workbook& b, Sheet& s) { b.deleteColumns(s, 2, 1); },
       {"A1=1", "A2=4", "A3=7", "B1=3", "B2=6", "B3=9"}},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.what);
    Workbook b;
    Sheet& s = b.addSheet("试卷分");
    for (std::int32_t i = 0; i < 9; ++i) s.setValue({i / 3 + 1, i % 3 + 1}, Value(double(i + 1)));
    c.edit(b, s);
    EXPECT_EQ(contents(s), c.after);
  }
}

TEST_F(StructureCells, RowAndColumnSettingsMoveWithTheirLines) {
  raw.setRowHeight(5, 5, 30);
  raw.setRowsHidden(6, 6, true);
  raw.setColumnWidth(4, 4, 20);
  raw.setColumnsHidden(5, 5, true);
  book.insertRows(raw, 3, 2);
  EXPECT_EQ(raw.rowHeight(7), 30);
  EXPECT_EQ(raw.rowHeight(5), kDefaultRowHeight);
  EXPECT_TRUE(raw.isRowHidden(8));
  EXPECT_FALSE(raw.isRowHidden(6));
  book.insertColumns(raw, 2, 1);
  EXPECT_EQ(raw.columnWidth(5), 20);
  EXPECT_EQ(raw.columnWidth(4), kDefaultColumnWidth);
  EXPECT_TRUE(raw.isColumnHidden(6));
  book.deleteColumns(raw, 5, 1);
  EXPECT_EQ(raw.columnWidth(5), kDefaultColumnWidth);
  EXPECT_TRUE(raw.isColumnHidden(5));
  book.deleteRows(raw, 7, 1);
  EXPECT_EQ(raw.rowHeight(7), kDefaultRowHeight);
  EXPECT_TRUE(raw.isRowHidden(7));
  // Cells inserted in a block leave the row and column settings where they are.
  book.insertCells(raw, {1, 1, 3, 3}, ShiftDirection::Down);
  book.insertCells(raw, {1, 1, 3, 3}, ShiftDirection::Right);
  EXPECT_TRUE(raw.isRowHidden(7));
  EXPECT_TRUE(raw.isColumnHidden(5));
}

TEST_F(StructureCells, WholeRowBlockIsARowEdit) {
  raw.setRowHeight(3, 3, 25);
  std::vector<StructureEdit::Kind> kinds;
  book.addStructureListener([&](const StructureEdit& edit) { kinds.push_back(edit.kind); });
  book.insertCells(raw, Area::rows(2, 2), ShiftDirection::Right);
  book.deleteCells(raw, Area::columns(1, 1), ShiftDirection::Up);
  EXPECT_EQ(raw.rowHeight(4), 25);
  EXPECT_EQ(kinds,
            (std::vector<StructureEdit::Kind>{StructureEdit::Kind::InsertRows, StructureEdit::Kind::DeleteColumns}));
}

TEST_F(StructureCells, ListenersHearEveryEditAndCanMoveTheirAreas) {
  std::vector<StructureEdit> heard;
  Area validation{3, 3, 42, 3};  // what the host keeps, say a validation's cells
  book.addStructureListener([&](const StructureEdit& edit) {
    heard.push_back(edit);
    if (edit.sheet != raw.id()) return;
    if (auto moved = edit.adjustArea(validation)) validation = *moved;
  });
  const std::uint64_t before = book.generation();
  book.insertRows(raw, 10, 2);
  EXPECT_GT(book.generation(), before);
  book.deleteCells(raw, {3, 3, 4, 4}, ShiftDirection::Left);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].kind, StructureEdit::Kind::InsertRows);
  EXPECT_EQ(heard[0].sheet, raw.id());
  EXPECT_EQ(heard[0].area, Area::rows(10, 11));
  EXPECT_EQ(heard[1].kind, StructureEdit::Kind::DeleteCellsLeft);
  EXPECT_EQ(heard[1].area, (Area{3, 3, 4, 4}));
  EXPECT_EQ(validation, (Area{3, 3, 44, 3}));
}

class RefusedEdits : public StructureCells {
 protected:
  void SetUp() override {
    raw.setValue({kMaxRows, 3}, Value(1.0));
    raw.setValue({5, kMaxCols}, Value("末列"));
    raw.setFormula({1, 1}, "=SUM(C:C)+C1048576", Notation::A1);
    raw.setRowHeight(kMaxRows, kMaxRows, 20);
  }
};

TEST_F(RefusedEdits, PushingContentOffTheGridChangesNothing) {
  struct Case {
    const char* what;
    std::function<void()> edit;
  };
  const std::vector<Case> cases{
      {"rows", [&] { book.insertRows(raw, 5, 1); }},
      {"all rows", [&] { book.insertRows(raw, 1, kMaxRows); }},
      {"cells down",
       [&] {
         book.insertCells(raw, {2, 3, 2, 3}, ShiftDirection::Down);
       }},
      {"columns", [&] { book.insertColumns(raw, 1, 1); }},
      {"cells right",
       [&] {
         book.insertCells(raw, {5, 2, 6, 2}, ShiftDirection::Right);
       }},
  };
  int heard = 0;
  book.addStructureListener([&](const StructureEdit&) { ++heard; });
  const auto before = contents(raw);
  const std::uint64_t generation = book.generation();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.edit();
      ADD_FAILURE() << "not refused";
    } catch (const EngineError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::PushOffGrid);
      EXPECT_NE(std::string(e.what()).find("移出工作表"), std::string::npos) << e.what();
    }
    EXPECT_EQ(contents(raw), before);
    EXPECT_EQ(raw.formulaText({1, 1}, Notation::A1), "=SUM(C:C)+C1048576");
    EXPECT_EQ(raw.rowHeight(kMaxRows), 20);
  }
  EXPECT_EQ(book.generation(), generation);
  EXPECT_EQ(heard, 0);
  EXPECT_EQ(raw.value({1, 1}), Value(2.0));
}

TEST_F(RefusedEdits, OnlyFormatsAtTheEdgeAreDropped) {
  raw.setStyle({kMaxRows, 5}, bold());
  book.insertCells(raw, {2, 5, 2, 5}, ShiftDirection::Down);  // column E holds only the format at the end
  EXPECT_EQ(raw.styleAt({kMaxRows, 5}), kDefaultStyle);
  book.insertCells(raw, {6, 2, 6, 2}, ShiftDirection::Right);  // row 6 has nothing at its end
  EXPECT_EQ(raw.value({5, kMaxCols}), Value("末列"));
  book.deleteRows(raw, kMaxRows, 1);
  book.insertRows(raw, 2, 1);
  EXPECT_EQ(raw.value({kMaxRows, 3}), Value());
  EXPECT_EQ(raw.rowHeight(kMaxRows), kDefaultRowHeight);
}

TEST_F(RefusedEdits, BadArgumentsAreRefused) {
  struct Case {
    const char* what;
    std::function<void()> edit;
    ErrorKind kind;
  };
  Workbook other;
  Sheet& foreign = other.addSheet("别的");
  const std::vector<Case> cases{
      {"huge count", [&] { book.insertRows(raw, 1, 2'000'000); }, ErrorKind::OutOfGrid},
      {"past the last row", [&] { book.deleteRows(raw, kMaxRows, 2); }, ErrorKind::OutOfGrid},
      {"zero rows", [&] { book.insertRows(raw, 3, 0); }, ErrorKind::BadArgument},
      {"negative count", [&] { book.deleteColumns(raw, 3, -1); }, ErrorKind::BadArgument},
      {"row 0", [&] { book.insertRows(raw, 0, 1); }, ErrorKind::OutOfGrid},
      {"column past the grid", [&] { book.insertColumns(raw, kMaxCols + 1, 1); }, ErrorKind::OutOfGrid},
      {"columns past the grid", [&] { book.insertColumns(raw, kMaxCols, 2); }, ErrorKind::OutOfGrid},
      {"huge column count", [&] { book.deleteColumns(raw, 2, 2'147'483'647); }, ErrorKind::OutOfGrid},
      {"insert shifting up",
       [&] {
         book.insertCells(raw, {2, 2, 2, 2}, ShiftDirection::Up);
       },
       ErrorKind::BadArgument},
      {"delete shifting right",
       [&] {
         book.deleteCells(raw, {2, 2, 2, 2}, ShiftDirection::Right);
       },
       ErrorKind::BadArgument},
      {"block off the grid",
       [&] {
         book.insertCells(raw, {0, 2, 2, 2}, ShiftDirection::Down);
       },
       ErrorKind::OutOfGrid},
      {"block upside down",
       [&] {
         book.deleteCells(raw, {3, 2, 2, 2}, ShiftDirection::Up);
       },
       ErrorKind::OutOfGrid},
      {"sheet of another workbook", [&] { book.insertRows(foreign, 1, 1); }, ErrorKind::UnknownSheet},
  };
  const auto before = contents(raw);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.edit();
      ADD_FAILURE() << "not refused";
    } catch (const EngineError& e) {
      EXPECT_EQ(e.kind(), c.kind) << e.what();
    }
    EXPECT_EQ(contents(raw), before);
  }
}

}  // namespace
}  // namespace tallowin::engine
