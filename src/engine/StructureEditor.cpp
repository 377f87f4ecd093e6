// Inserting and deleting rows, columns and blocks of cells: the cells move by
// re-keying them (never by visiting every row or column of the grid),
// then every formula and defined name is rewritten to name the same cells,
// and inserted cells take the formats of their neighbour.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/Error.h"
#include "engine/ReferenceAdjuster.h"
#include "engine/Workbook.h"

namespace tallowin::engine {
namespace {

using Axis = StructureEdit::Axis;

// Checks the rows (or columns) first..first+count-1 of an edit; `what` is
// "行" or "列".
void checkLines(std::int32_t first, std::int32_t count, std::int32_t gridEnd, const std::string& what) {
  if (count < 1) throw EngineError(ErrorKind::BadArgument, what + "数至少要为 1");
  if (first < 1 || first > gridEnd)
    throw EngineError(ErrorKind::OutOfGrid, "第 " + std::to_string(first) + " " + what + "超出工作表范围");
  if (std::int64_t{first} + count - 1 > gridEnd)
    throw EngineError(ErrorKind::OutOfGrid, "从第 " + std::to_string(first) + " " + what + "起的 " +
                                                std::to_string(count) + " " + what + "超出工作表范围（工作表共 " +
                                                std::to_string(gridEnd) + " " + what + "）");
}

// Moves every key at or after `from` by `delta`. The order of the keys stays
// the same and no moved key meets one that stays, so the nodes go back in
// ascending order at the end of the map.
template <class Map>
void moveTail(Map& map, typename Map::iterator from, std::int32_t delta) {
  std::vector<typename Map::node_type> moved;
  while (from != map.end()) moved.push_back(map.extract(from++));
  for (auto& node : moved) {
    node.key() += delta;
    map.insert(map.end(), std::move(node));
  }
}

// Applies the edit to a map keyed by row (or column): the columns of a
// sheet, row or column settings. What an insert pushes past the grid's end is
// dropped (the caller has made sure it holds no content).
template <class Map>
void shiftKeys(Map& map, const Axis& axis) {
  const std::int32_t n = axis.count();
  if (axis.insert) {
    map.erase(map.upper_bound(axis.gridEnd - n), map.end());
    moveTail(map, map.lower_bound(axis.first), n);
  } else {
    auto after = map.erase(map.lower_bound(axis.first), map.upper_bound(axis.last));
    moveTail(map, after, -n);
  }
}

// The same for the cells of one column, kept sorted by row: the rows after
// the edit all move by the same amount, so they are re-keyed where they lie.
void shiftKeys(CellStore::Column& column, const Axis& axis) {
  std::int32_t delta = axis.count();
  auto from = column.begin();
  if (axis.insert) {
    column.erase(column.upper_bound(axis.gridEnd - delta), column.end());
    from = column.lower_bound(axis.first);
  } else {
    from = column.erase(column.lower_bound(axis.first), column.upper_bound(axis.last));
    delta = -delta;
  }
  for (auto it = from; it != column.end(); ++it) it->first += delta;
}

// The cells of rows bandFirst..bandLast, taken out of one column.
CellStore::Column::Entries takeBand(CellStore::Column& column, const Axis& axis) {
  const auto first = column.lower_bound(axis.bandFirst);
  const auto last = column.upper_bound(axis.bandLast);
  CellStore::Column::Entries taken(std::make_move_iterator(first), std::make_move_iterator(last));
  column.erase(first, last);
  return taken;
}

// Puts cells taken from another column (sorted by row) into `column`, whose
// rows they cover hold none.
void putBand(CellStore::Column& column, CellStore::Column::Entries& taken) {
  if (taken.empty()) return;
  auto& entries = column.entries();
  const auto at = column.lower_bound(taken.front().first);
  entries.insert(at, std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end()));
}

// A block inserted with cells shifted right, or deleted with cells shifted
// left: the cells of the band's rows move from column to column. Columns are
// visited in the order that always moves cells into a vacated place.
void moveBandAcrossColumns(CellStore::Columns& columns, const Axis& axis) {
  const std::int32_t n = axis.count();
  auto eraseEmpty = [&](std::int32_t col) {
    if (auto it = columns.find(col); it != columns.end() && it->second.empty()) columns.erase(it);
  };
  std::vector<std::int32_t> keys;
  if (axis.insert) {
    for (auto it = columns.upper_bound(axis.gridEnd - n); it != columns.end(); ++it) keys.push_back(it->first);
    for (std::int32_t col : keys) {
      takeBand(columns[col], axis);  // pushed off the grid: bare cells only
      eraseEmpty(col);
    }
    keys.clear();
    for (auto it = columns.lower_bound(axis.first); it != columns.end(); ++it) keys.push_back(it->first);
    for (auto col = keys.rbegin(); col != keys.rend(); ++col) {
      auto taken = takeBand(columns[*col], axis);
      eraseEmpty(*col);
      if (!taken.empty()) putBand(columns[*col + n], taken);
    }
  } else {
    for (auto it = columns.lower_bound(axis.first); it != columns.end() && it->first <= axis.last; ++it)
      keys.push_back(it->first);
    for (std::int32_t col : keys) {
      takeBand(columns[col], axis);
      eraseEmpty(col);
    }
    keys.clear();
    for (auto it = columns.upper_bound(axis.last); it != columns.end(); ++it) keys.push_back(it->first);
    for (std::int32_t col : keys) {
      auto taken = takeBand(columns[col], axis);
      eraseEmpty(col);
      if (!taken.empty()) putBand(columns[col - n], taken);
    }
  }
}

void moveCells(CellStore::Columns& columns, const StructureEdit& edit, const Axis& axis) {
  if (!axis.alongRows) {
    if (edit.isWholeLines())
      shiftKeys(columns, axis);  // whole columns: only the column nodes are re-keyed
    else
      moveBandAcrossColumns(columns, axis);
    return;
  }
  for (auto col = columns.lower_bound(axis.bandFirst); col != columns.end() && col->first <= axis.bandLast;) {
    shiftKeys(col->second, axis);
    col = col->second.empty() ? columns.erase(col) : std::next(col);
  }
}

// True when an insert would push a cell with content past the grid's end.
// Cells with only a format of their own are dropped there instead.
bool pushesContentOffGrid(const CellStore::Columns& columns, const Axis& axis) {
  const std::int32_t lastKept = axis.gridEnd - axis.count();
  if (axis.alongRows) {
    for (auto col = columns.lower_bound(axis.bandFirst); col != columns.end() && col->first <= axis.bandLast; ++col)
      for (auto cell = col->second.rbegin(); cell != col->second.rend() && cell->first > lastKept; ++cell)
        if (cell->second.hasContent()) return true;
    return false;
  }
  for (auto col = columns.rbegin(); col != columns.rend() && col->first > lastKept; ++col)
    for (auto cell = col->second.lower_bound(axis.bandFirst); cell != col->second.end() && cell->first <= axis.bandLast;
         ++cell)
      if (cell->second.hasContent()) return true;
  return false;
}

std::string pushOffMessage(const StructureEdit& edit, const Axis& axis) {
  const std::string lines = axis.alongRows ? "行" : "列";
  const std::string end = "工作表最后 " + std::to_string(axis.count()) + " " + lines;
  if (edit.isWholeLines())
    return "无法插入" + lines + "：" + end + "中有内容，插入后会被移出工作表。请先删除或清除这些内容，再插入" + lines +
           "。";
  const std::string band = axis.alongRows ? "所选单元格的列" : "所选单元格的行";
  return "无法插入单元格：" + band + "在" + end +
         "中有内容，插入后会被移出工作表。请先删除或清除这些内容，再插入单元格。";
}

StructureEdit::Kind blockKind(ShiftDirection shift, bool insert) {
  if (insert) {
    if (shift == ShiftDirection::Down) return StructureEdit::Kind::InsertCellsDown;
    if (shift == ShiftDirection::Right) return StructureEdit::Kind::InsertCellsRight;
    throw EngineError(ErrorKind::BadArgument, "插入单元格时，原有单元格只能下移或右移");
  }
  if (shift == ShiftDirection::Up) return StructureEdit::Kind::DeleteCellsUp;
  if (shift == ShiftDirection::Left) return StructureEdit::Kind::DeleteCellsLeft;
  throw EngineError(ErrorKind::BadArgument, "删除单元格时，其余单元格只能上移或左移");
}

// A block of whole rows (or whole columns) is an edit of those rows (or
// columns), whatever the shift, as in the spreadsheet; the whole sheet
// follows the shift.
StructureEdit blockEdit(SheetId sheet, const Area& area, ShiftDirection shift, bool insert) {
  const StructureEdit::Kind kind = blockKind(shift, insert);
  const bool vertical = shift == ShiftDirection::Down || shift == ShiftDirection::Up;
  if (area.isWholeRows() && (vertical || !area.isWholeColumns()))
    return {insert ? StructureEdit::Kind::InsertRows : StructureEdit::Kind::DeleteRows, sheet, area};
  if (area.isWholeColumns())
    return {insert ? StructureEdit::Kind::InsertColumns : StructureEdit::Kind::DeleteColumns, sheet, area};
  return {kind, sheet, area};
}

// ---- formats of inserted cells ----
// New cells are formatted like their neighbour in the row (or column) just
// before them (StructureEdit::formatSource), which no insert moves: only the
// style is given, never a value or a formula.

// Formatting the new cells visits (and stores) at most this many cells, the
// same bound as formatting or filling an area cell by cell.
constexpr std::int64_t kMaxInheritedFormats = 4'194'304;

CellPos cellAt(const Axis& axis, std::int32_t line, std::int32_t cross) {
  return axis.alongRows ? CellPos{line, cross} : CellPos{cross, line};
}

// The style a cell shows while it is not stored: its row's format, else its column's.
StyleId unstoredStyle(const Sheet& sheet, CellPos pos) {
  const auto& rows = sheet.rowInfo();
  if (auto row = rows.find(pos.row); row != rows.end() && row->second.style != kDefaultStyle) return row->second.style;
  const auto& cols = sheet.columnInfo();
  auto col = cols.find(pos.col);
  return col == cols.end() ? kDefaultStyle : col->second.style;
}

// Whether every place of a block's band must be looked at. Usually only the
// stored cells of the source line matter: one that is not stored shows its
// row's or column's format, and so do the new cells beside it. That fails
// when whole rows carry formats (the source row's or the new cells' rows,
// which a block edit does not move), or, for cells shifted right, when the
// source column carries one. New whole rows and columns take their line's
// format with the line, so they never need it.
bool walksWholeBand(const Sheet& sheet, const StructureEdit& edit, const Axis& axis, std::int32_t source) {
  if (edit.isWholeLines()) return false;
  if (axis.alongRows) {
    const auto& rows = sheet.rowInfo();
    return std::any_of(rows.lower_bound(source), rows.upper_bound(axis.last),
                       [](const auto& row) { return row.second.style != kDefaultStyle; });
  }
  const auto& cols = sheet.columnInfo();
  auto col = cols.find(source);
  return col != cols.end() && col->second.style != kDefaultStyle;
}

// Calls f(cross, style) for each place of the band whose neighbour in the
// source line has a format to give: every place for a whole-band walk, else
// the source line's stored cells with a format of their own (the columns in
// use for a row, one column's cells for a column). f may store cells in the
// new lines; it gets the style by value, so a cell it adds to the column
// being read moves nothing the walk still holds.
template <class F>
void forEachSourceStyle(const Sheet& sheet, const Axis& axis, std::int32_t source, bool wholeBand, F&& f) {
  if (wholeBand) {
    for (std::int32_t cross = axis.bandFirst; cross <= axis.bandLast; ++cross)
      f(cross, sheet.styleAt(cellAt(axis, source, cross)));
    return;
  }
  const CellStore::Columns& columns = sheet.store().columns();
  if (axis.alongRows) {
    for (auto col = columns.lower_bound(axis.bandFirst); col != columns.end() && col->first <= axis.bandLast; ++col)
      if (auto cell = col->second.find(source); cell != col->second.end() && cell->second.style != kDefaultStyle)
        f(col->first, cell->second.style);
    return;
  }
  auto col = columns.find(source);
  if (col == columns.end()) return;
  for (auto cell = col->second.lower_bound(axis.bandFirst); cell != col->second.end() && cell->first <= axis.bandLast;
       ++cell)
    if (cell->second.style != kDefaultStyle) f(cell->first, cell->second.style);
}

// How many cells formatting the new cells may visit, known before the edit.
std::int64_t inheritedFormatCount(const Sheet& sheet, const StructureEdit& edit, const Axis& axis,
                                  std::int32_t source) {
  std::int64_t sources = 0;
  if (walksWholeBand(sheet, edit, axis, source))
    sources = std::int64_t{axis.bandLast} - axis.bandFirst + 1;
  else
    forEachSourceStyle(sheet, axis, source, false, [&](std::int32_t, StyleId) { ++sources; });
  return sources * axis.count();
}

// What a new row or column takes from its neighbour's settings: the format
// and the size, since the spreadsheet copies the row height (or column width)
// with the format. Hidden is not taken: new rows and columns are shown.
RowInfo inheritedSettings(const RowInfo& row) {
  RowInfo out;
  out.style = row.style;
  out.height = row.height;
  return out;
}
ColumnInfo inheritedSettings(const ColumnInfo& col) {
  ColumnInfo out;
  out.style = col.style;
  out.width = col.width;
  return out;
}

// Gives the settings of line `source` to the new lines, which hold none
// after the move.
template <class Info>
void copyLineSettings(std::map<std::int32_t, Info>& infos, std::int32_t source, const Axis& axis) {
  auto from = infos.find(source);
  if (from == infos.end()) return;
  const Info settings = inheritedSettings(from->second);
  if (settings.isDefault()) return;
  const auto next = std::next(from);
  for (std::int32_t line = axis.first; line <= axis.last; ++line) infos.emplace_hint(next, line, settings);
}

// Formats the new lines (or block) like their neighbour in line `source`;
// called after the cells have moved.
void copyNeighbourFormats(Sheet& sheet, const StructureEdit& edit, const Axis& axis, std::int32_t source) {
  if (edit.isWholeLines()) {
    if (axis.alongRows)
      copyLineSettings(sheet.rowInfoForEdit(), source, axis);
    else
      copyLineSettings(sheet.columnInfoForEdit(), source, axis);
  }
  CellStore& store = sheet.store();
  forEachSourceStyle(sheet, axis, source, walksWholeBand(sheet, edit, axis, source),
                     [&](std::int32_t cross, StyleId style) {
                       // A cell without content or a format of its own is not stored, so a
                       // new cell shows the default format only where its row or column does.
                       if (style == kDefaultStyle) return;
                       CellStore::Column::Entries added;
                       for (std::int32_t line = axis.first; line <= axis.last; ++line) {
                         const CellPos to = cellAt(axis, line, cross);
                         if (style == unstoredStyle(sheet, to)) continue;
                         if (!axis.alongRows) {
                           store.obtain(to).style = style;  // a new column, filled in row order
                           continue;
                         }
                         Cell cell;
                         cell.style = style;
                         added.emplace_back(line, std::move(cell));
                       }
                       // New rows lie vacant in the middle of column `cross`: their
                       // cells go in as one block rather than one insert each.
                       if (!added.empty()) putBand(store.columns()[cross], added);
                     });
}

}  // namespace

void Workbook::insertRows(Sheet& sheet, std::int32_t row, std::int32_t count) {
  indexOf(sheet);
  checkLines(row, count, kMaxRows, "行");
  applyStructureEdit({StructureEdit::Kind::InsertRows, sheet.id(), Area::rows(row, row + count - 1)});
}

void Workbook::deleteRows(Sheet& sheet, std::int32_t row, std::int32_t count) {
  indexOf(sheet);
  checkLines(row, count, kMaxRows, "行");
  applyStructureEdit({StructureEdit::Kind::DeleteRows, sheet.id(), Area::rows(row, row + count - 1)});
}

void Workbook::insertColumns(Sheet& sheet, std::int32_t col, std::int32_t count) {
  indexOf(sheet);
  checkLines(col, count, kMaxCols, "列");
  applyStructureEdit({StructureEdit::Kind::InsertColumns, sheet.id(), Area::columns(col, col + count - 1)});
}

void Workbook::deleteColumns(Sheet& sheet, std::int32_t col, std::int32_t count) {
  indexOf(sheet);
  checkLines(col, count, kMaxCols, "列");
  applyStructureEdit({StructureEdit::Kind::DeleteColumns, sheet.id(), Area::columns(col, col + count - 1)});
}

void Workbook::insertCells(Sheet& sheet, const Area& area, ShiftDirection shift) {
  indexOf(sheet);
  checkArea(area);
  applyStructureEdit(blockEdit(sheet.id(), area, shift, true));
}

void Workbook::deleteCells(Sheet& sheet, const Area& area, ShiftDirection shift) {
  indexOf(sheet);
  checkArea(area);
  applyStructureEdit(blockEdit(sheet.id(), area, shift, false));
}

void Workbook::applyStructureEdit(const StructureEdit& edit) {
  Sheet* edited = sheetById(edit.sheet);
  if (!edited) throw EngineError(ErrorKind::UnknownSheet, "找不到要插入或删除单元格的工作表");
  const Axis axis = edit.axis();
  CellStore::Columns& columns = edited->store().columns();
  // Refused before anything changes.
  if (axis.insert && pushesContentOffGrid(columns, axis))
    throw EngineError(ErrorKind::PushOffGrid, pushOffMessage(edit, axis));
  const std::optional<std::int32_t> formatSource = edit.formatSource();
  if (formatSource && inheritedFormatCount(*edited, edit, axis, *formatSource) > kMaxInheritedFormats)
    throw EngineError(ErrorKind::TooLarge,
                      "插入的单元格太多，无法让它们沿用相邻单元格的格式。请分几次插入较少的行、列或单元格。");
  if (!kept_.empty()) kept_.structureEdit(*this, edit);

  // Formulas first, while every cell is still where its references were
  // written from; cells about to be deleted are left alone.
  ReferenceAdjuster adjuster(edit);
  for (const auto& sheet : sheets_) {
    const bool moves = sheet->id() == edit.sheet;
    if ((moves && edit.deletesEveryCell()) || !sheet->holdsFormulas()) continue;
    for (auto& [col, cells] : sheet->store().columns()) {
      for (auto& [row, cell] : cells) {
        if (!cell.formula) continue;
        const CellPos from{row, col};
        const std::optional<CellPos> to = moves ? edit.moveCell(from) : from;
        if (to) cell.formula = adjuster.adjust(cell.formula, sheet->id(), from, *to);
      }
    }
  }
  // A name's relative references are offsets from the cell that uses it, which
  // the edit does not know; they are seen from A1, where the name is written from.
  for (DefinedName& name : names_) name.formula = adjuster.adjust(name.formula, name.sheet, {1, 1}, {1, 1});

  moveCells(columns, edit, axis);
  if (edit.isWholeLines()) {
    if (axis.alongRows)
      shiftKeys(edited->rowInfoForEdit(), axis);
    else
      shiftKeys(edited->columnInfoForEdit(), axis);
  }
  if (formatSource) copyNeighbourFormats(*edited, edit, axis, *formatSource);

  contentChanged();
  for (const auto& listener : structureListeners_) listener(edit);
}

}  // namespace tallowin::engine
