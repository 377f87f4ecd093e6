#pragma once

#include <cstdint>
#include <optional>

#include "engine/Expr.h"
#include "engine/Grid.h"

namespace tallowin::engine {

enum class ShiftDirection : std::uint8_t { Up, Down, Left, Right };

// One insertion or deletion of rows, columns or cells on one sheet, and how
// it moves cells and the areas that references name. The same rules serve
// formulas, names and everything the host keeps by area (validations, print
// areas, control ranges), so all of them move alike.
struct StructureEdit {
  enum class Kind : std::uint8_t {
    InsertRows,
    DeleteRows,
    InsertColumns,
    DeleteColumns,
    InsertCellsDown,
    InsertCellsRight,
    DeleteCellsUp,
    DeleteCellsLeft,
  };

  Kind kind = Kind::InsertRows;
  SheetId sheet = kNoSheet;
  // The rows, columns or cells inserted (where the new ones appear) or deleted.
  Area area;

  // The edit along the one direction it moves cells in: rows (or columns)
  // first..last are inserted or deleted, and only the cells whose column (or
  // row) lies in bandFirst..bandLast move. Rows and columns edits have a band
  // as wide as the grid.
  struct Axis {
    bool insert = true;
    bool alongRows = true;  // cells move up or down, else left or right
    std::int32_t first = 1;
    std::int32_t last = 1;
    std::int32_t bandFirst = 1;
    std::int32_t bandLast = 1;
    std::int32_t gridEnd = kMaxRows;  // the last row (or column) of the grid
    std::int32_t count() const { return last - first + 1; }
  };
  Axis axis() const;
  // True for edits of whole rows or whole columns (they move row or column settings too).
  bool isWholeLines() const;
  // The row (or column) whose formats inserted rows, columns or cells take:
  // the one just before them, above for rows and cells shifted down, to the
  // left for columns and cells shifted right, as the spreadsheet's Insert
  // does by default. nullopt for deletions and for insertions at row (or
  // column) 1, which come without formats.
  std::optional<std::int32_t> formatSource() const;

  // True when the edit deletes every cell of its sheet (all rows or all columns).
  bool deletesEveryCell() const {
    return (kind == Kind::DeleteRows || kind == Kind::DeleteColumns) && area.isWholeRows() && area.isWholeColumns();
  }
  // Where the cell at `pos` of `sheet` is after the edit; nullopt when it was deleted.
  std::optional<CellPos> moveCell(CellPos pos) const;
  // The area that a reference to `area` of `sheet` names after the edit, as
  // the spreadsheet adjusts references: it shifts, grows when cells are
  // inserted inside it, shrinks when some of it is deleted; nullopt (#REF!)
  // when all of it is deleted.
  std::optional<Area> adjustArea(const Area& named) const;
  // Where the cells of `block` are after the edit when they all stay or all
  // move alike, none deleted and none inserted among them; nullopt when the
  // edit changes what the block holds.
  std::optional<Area> moveBlock(const Area& block) const;
};

}  // namespace tallowin::engine
