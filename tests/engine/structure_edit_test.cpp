// How one structure edit moves cells and the areas that references name.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Address.h"
#include "engine/StructureEdit.h"

namespace tallowin::engine {
namespace {

using Kind = StructureEdit::Kind;
constexpr SheetId kSheet = 1;

Area area(const char* a1) { return parseAddress(a1, Notation::A1).areas.at(0); }
std::string a1(const std::optional<Area>& a) { return a ? formatA1(*a, false) : "#REF!"; }

struct AreaCase {
  Kind kind;
  const char* edited;  // the rows, columns or block inserted or deleted
  const char* named;
  const char* after;
};

TEST(StructureEdit, AdjustsNamedAreasAsTheSpreadsheetDoes) {
  const std::vector<AreaCase> cases{
      // Rows inserted: before the area it shifts, inside it grows, after it nothing.
      {Kind::InsertRows, "4:4", "C3:C5", "C3:C6"},
      {Kind::InsertRows, "3:3", "C3:C5", "C4:C6"},
      {Kind::InsertRows, "6:6", "C3:C5", "C3:C5"},
      {Kind::InsertRows, "5:6", "C3:C5", "C3:C7"},
      {Kind::InsertRows, "1:2", "C3", "C5"},
      {Kind::InsertRows, "3:3", "C3", "C4"},
      {Kind::InsertRows, "4:4", "C3", "C3"},
      {Kind::InsertRows, "12:12", "11:13", "11:14"},
      {Kind::InsertRows, "1:1", "A:B", "A:B"},
      // Pushed past the last row: an area is cut at the grid's end, a cell is gone.
      {Kind::InsertRows, "1:1", "C5:C1048576", "C6:C1048576"},
      {Kind::InsertRows, "1:1", "C1048576", "#REF!"},
      {Kind::InsertRows, "1:2", "C1048575:C1048576", "#REF!"},
      // Rows deleted: the area shrinks, and is #REF! when all of it goes.
      {Kind::DeleteRows, "4:4", "C3:C5", "C3:C4"},
      {Kind::DeleteRows, "3:5", "C3:C5", "#REF!"},
      {Kind::DeleteRows, "2:6", "C3:C5", "#REF!"},
      {Kind::DeleteRows, "2:3", "C3:C5", "C2:C3"},
      {Kind::DeleteRows, "5:7", "C3:C5", "C3:C4"},
      {Kind::DeleteRows, "1:2", "C3:C5", "C1:C3"},
      {Kind::DeleteRows, "6:9", "C3:C5", "C3:C5"},
      {Kind::DeleteRows, "11:13", "11:13", "#REF!"},
      {Kind::DeleteRows, "1:5", "A:B", "A:B"},
      // Columns, the same rules across.
      {Kind::InsertColumns, "C:C", "C3", "D3"},
      {Kind::InsertColumns, "P:P", "C5:AF5", "C5:AG5"},
      {Kind::InsertColumns, "B:B", "A:B", "A:C"},
      {Kind::InsertColumns, "A:A", "11:13", "11:13"},
      {Kind::DeleteColumns, "C:C", "C3", "#REF!"},
      {Kind::DeleteColumns, "D:E", "C3:F3", "C3:D3"},
      {Kind::InsertColumns, "A:A", "XFD1", "#REF!"},
      // Blocks: only an area lying within the block's columns (or rows) moves.
      {Kind::InsertCellsDown, "C4", "C3:C5", "C3:C6"},
      {Kind::InsertCellsDown, "C4", "B3:C5", "B3:C5"},
      {Kind::InsertCellsDown, "B4:D4", "C3:C5", "C3:C6"},
      {Kind::InsertCellsDown, "C2:C3", "C3", "C5"},
      {Kind::InsertCellsDown, "A2:A3", "A:A", "A:A"},
      {Kind::DeleteCellsUp, "C3:C5", "C3:C5", "#REF!"},
      {Kind::DeleteCellsUp, "C3:C5", "C10", "C7"},
      {Kind::DeleteCellsUp, "C3:D5", "D4:D8", "D3:D5"},
      {Kind::DeleteCellsUp, "C3:C5", "C10:D10", "C10:D10"},
      {Kind::InsertCellsRight, "C4:D4", "E4", "G4"},
      {Kind::InsertCellsRight, "C4:D4", "E4:E5", "E4:E5"},
      {Kind::InsertCellsRight, "C4:D5", "E4:E5", "G4:G5"},
      {Kind::DeleteCellsLeft, "C4", "D4:F4", "C4:E4"},
      {Kind::DeleteCellsLeft, "C4:D4", "C4:D4", "#REF!"},
  };
  for (const AreaCase& c : cases) {
    const StructureEdit edit{c.kind, kSheet, area(c.edited)};
    EXPECT_EQ(a1(edit.adjustArea(area(c.named))), c.after) << c.named << " after " << c.edited;
  }
}

struct CellCase {
  Kind kind;
  const char* edited;
  CellPos before;
  std::optional<CellPos> after;
};

TEST(StructureEdit, MovesCellsAndDropsDeletedOnes) {
  const std::vector<CellCase> cases{
      {Kind::InsertRows, "4:5", {3, 3}, CellPos{3, 3}},        {Kind::InsertRows, "4:5", {4, 3}, CellPos{6, 3}},
      {Kind::InsertRows, "2:2", {kMaxRows, 1}, std::nullopt},  {Kind::DeleteRows, "4:5", {4, 3}, std::nullopt},
      {Kind::DeleteRows, "4:5", {9, 3}, CellPos{7, 3}},        {Kind::InsertColumns, "P:P", {5, 16}, CellPos{5, 17}},
      {Kind::DeleteColumns, "A:B", {5, 16}, CellPos{5, 14}},   {Kind::InsertCellsDown, "C4:D4", {6, 4}, CellPos{7, 4}},
      {Kind::InsertCellsDown, "C4:D4", {6, 5}, CellPos{6, 5}},  // outside the block's columns
      {Kind::DeleteCellsLeft, "B2:B3", {3, 4}, CellPos{3, 3}}, {Kind::DeleteCellsLeft, "B2:B3", {4, 4}, CellPos{4, 4}},
      {Kind::DeleteCellsLeft, "B2:B3", {2, 2}, std::nullopt},
  };
  for (const CellCase& c : cases) {
    const StructureEdit edit{c.kind, kSheet, area(c.edited)};
    EXPECT_EQ(edit.moveCell(c.before), c.after) << c.before.row << "," << c.before.col << " after " << c.edited;
  }
}

// A block follows the edit only when each of its cells moves alike and
// none is inserted among them or deleted; otherwise what it holds changes.
TEST(StructureEdit, MovesABlockOnlyWhenItMovesWhole) {
  const std::vector<AreaCase> cases{
      {Kind::InsertRows, "1:2", "B2:C4", "B4:C6"},           // above: it shifts
      {Kind::InsertRows, "5:5", "B2:C4", "B2:C4"},           // below: it stays
      {Kind::InsertRows, "3:3", "B2:C4", "changed"},         // inside: it would grow
      {Kind::InsertRows, "1:1", "B:B", "changed"},           // a whole column's cells move down
      {Kind::InsertRows, "1:1", "B1048576", "changed"},      // pushed off the grid
      {Kind::DeleteRows, "1:1", "B2:C4", "B1:C3"},           // above: it shifts up
      {Kind::DeleteRows, "4:6", "B2:C4", "changed"},         // part of it deleted
      {Kind::DeleteColumns, "A:A", "B2:C4", "A2:B4"},        // to its left
      {Kind::InsertColumns, "C:C", "B2:B4", "B2:B4"},        // to its right
      {Kind::InsertCellsDown, "B3", "B3:B5", "B4:B6"},       // in the band, at its top
      {Kind::InsertCellsDown, "B3", "C3:C5", "C3:C5"},       // beside the band
      {Kind::InsertCellsDown, "B3", "B3:C5", "changed"},     // partly in the band
      {Kind::DeleteCellsUp, "B3", "B4:B6", "B3:B5"},         // below the cells deleted
      {Kind::DeleteCellsLeft, "A2:A3", "B2:C3", "A2:B3"},    // right of them
      {Kind::DeleteCellsLeft, "A2:A3", "B2:C4", "changed"},  // its last row stays
  };
  for (const AreaCase& c : cases) {
    const StructureEdit edit{c.kind, kSheet, area(c.edited)};
    const std::optional<Area> moved = edit.moveBlock(area(c.named));
    EXPECT_EQ(moved ? a1(moved) : "changed", c.after) << c.named << " after " << c.edited;
  }
}

}  // namespace
}  // namespace tallowin::engine
