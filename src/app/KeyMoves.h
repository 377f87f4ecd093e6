#pragma once

#include "engine/Grid.h"
#include "engine/Sheet.h"

// Where the keys that jump take the active cell, as in the spreadsheet.
// Rows and columns hidden are passed over only by the caller's single
// steps; these look at the cells' contents alone.
namespace tallowin::app {

// Ctrl+arrow: from a cell with contents whose neighbour has contents too,
// to the last cell with contents before an empty one; otherwise to the next
// cell with contents, or the edge of the sheet when there is none.
engine::CellPos dataEdge(const engine::Sheet& sheet, engine::CellPos from, int rowStep, int columnStep);

// End: the row's last cell with contents (the row's first cell when it has none).
engine::CellPos rowEnd(const engine::Sheet& sheet, engine::CellPos from);

// Ctrl+End: the bottom right corner of the cells with contents (A1 on an
// empty sheet).
engine::CellPos lastUsedCell(const engine::Sheet& sheet);

}  // namespace tallowin::app
