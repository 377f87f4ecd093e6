#include "host/Range.h"

#include <algorithm>

#include "engine/Address.h"
#include "engine/Coercion.h"
#include "engine/Sort.h"
#include "host/Application.h"
#include "host/EngineCall.h"
#include "host/Error.h"
#include "host/TypedEntry.h"
#include "host/Workbook.h"
#include "host/Worksheet.h"

namespace tallowin::host {
namespace {

using engine::Area;
using engine::CellPos;

// Writing one value into every cell of a larger area stores each cell.
constexpr std::int64_t kMaxWrittenCells = 4'194'304;

engine::Workbook& bookOf(const Range& range) { return range.Worksheet().Parent().engine(); }

Area checkedArea(std::int64_t top, std::int64_t left, std::int64_t bottom, std::int64_t right) {
  if (!engine::isValidRow(top) || !engine::isValidRow(bottom) || !engine::isValidCol(left) ||
      !engine::isValidCol(right) || top > bottom || left > right)
    throw Error(kRefused, "区域超出工作表范围");
  return Area{static_cast<std::int32_t>(top), static_cast<std::int32_t>(left), static_cast<std::int32_t>(bottom),
              static_cast<std::int32_t>(right)};
}

bool isBlankAt(const engine::Sheet& sheet, CellPos pos) {
  const engine::Cell* cell = sheet.store().find(pos);
  return !cell || !cell->hasContent();
}

std::vector<Area> nonEmpty(std::vector<Area> areas) {
  if (areas.empty()) throw Error(kRefused, "区域不能为空");
  return areas;
}

}  // namespace

Range::Range(host::Worksheet& sheet, std::vector<engine::Area> areas)
    : sheet_(&sheet), areas_(nonEmpty(std::move(areas))) {
  for (const Area& area : areas_)
    if (!engine::isValidArea(area)) refuseOffGrid();
}

void Range::refuseOffGrid() { throw Error(kRefused, "区域超出工作表范围"); }

// ---- values and formulas ----

Variant Range::Value() const {
  return engineCall([&] { return sheet_->engine().value(topLeft()); });
}

void Range::Value(const Variant& value) const {
  if (value.isText() && value.asText().size() > 1 && value.asText().front() == '=') {
    Formula(value.asText());
    return;
  }
  StoreValue(value.isText() ? readTypedValue(value.asText()) : value);
}

void Range::StoreValue(const Variant& value) const {
  sheet_->checkCellsWritable(areas_);
  engine::Sheet& sheet = sheet_->engine();
  for (const Area& area : areas_) {
    if (value.isEmpty() || (value.isText() && value.asText().empty())) {
      engineCall([&] { sheet.clearContents(area); });
      continue;
    }
    if (area.cellCount() > kMaxWrittenCells) throw Error(kRefused, "要写入的区域太大");
    engineCall([&] {
      for (std::int32_t c = area.left; c <= area.right; ++c)
        for (std::int32_t r = area.top; r <= area.bottom; ++r) sheet.setValue({r, c}, value);
    });
  }
  sheet_->cellsChanged(*this);
}

std::vector<std::vector<Variant>> Range::Values() const {
  const Area& a = area();
  if (a.cellCount() > kMaxWrittenCells) throw Error(kRefused, "要读取的区域太大");
  std::vector<std::vector<Variant>> rows;
  for (std::int32_t r = a.top; r <= a.bottom; ++r) {
    std::vector<Variant>& row = rows.emplace_back();
    for (std::int32_t c = a.left; c <= a.right; ++c) row.push_back(sheet_->engine().value({r, c}));
  }
  return rows;
}

namespace {

void writeFormula(const Range& range, std::string_view text, const std::optional<engine::Notation>& notation) {
  range.Worksheet().checkCellsWritable(range.areas());
  engine::Sheet& sheet = range.Worksheet().engine();
  for (const Area& area : range.areas()) {
    // One tree for the area: its relative references are offsets, so every
    // cell reads its own neighbours, as when the formula is filled.
    engine::ExprPtr tree = notation
                               ? engineCall([&] { return bookOf(range).parseFormula(text, *notation, area.topLeft()); })
                               : parseValueFormula(bookOf(range), text, area.topLeft(), sheet.id());
    if (area.cellCount() > kMaxWrittenCells) throw Error(kRefused, "要写入的区域太大");
    engineCall([&] {
      for (std::int32_t c = area.left; c <= area.right; ++c)
        for (std::int32_t r = area.top; r <= area.bottom; ++r) sheet.setFormulaTree({r, c}, tree);
    });
  }
  range.Worksheet().cellsChanged(range);
}

std::string formulaOrValueText(const Range& range, engine::Notation notation) {
  const CellPos pos = range.topLeft();
  if (auto text = range.Worksheet().engine().formulaText(pos, notation)) return *text;
  const Variant value = range.Value();
  if (value.isError()) return std::string(engine::errorText(value.asError()));
  return std::get<std::string>(engine::toText(value));
}

}  // namespace

std::string Range::FormulaR1C1() const { return formulaOrValueText(*this, engine::Notation::R1C1); }

void Range::FormulaR1C1(std::string_view formula) const {
  if (formula.size() > 1 && formula.front() == '=')
    writeFormula(*this, formula, engine::Notation::R1C1);
  else
    StoreValue(readTypedValue(formula));
}

std::string Range::Formula() const { return formulaOrValueText(*this, engine::Notation::A1); }

void Range::Formula(std::string_view formula) const {
  if (formula.size() > 1 && formula.front() == '=')
    writeFormula(*this, formula, std::nullopt);
  else
    StoreValue(readTypedValue(formula));
}

bool Range::HasFormula() const { return sheet_->engine().hasFormula(topLeft()); }

// ---- geometry ----

int Range::Row() const { return area().top; }
int Range::Column() const { return area().left; }

std::int64_t Range::Count() const {
  std::int64_t n = 0;
  for (const Area& a : areas_) n += a.cellCount();
  return n;
}

int Range::RowsCount() const { return static_cast<int>(area().rowCount()); }
int Range::ColumnsCount() const { return static_cast<int>(area().colCount()); }

host::Range Range::Rows() const { return *this; }
host::Range Range::Columns() const { return *this; }

host::Range Range::Rows(int index) const {
  const Area& a = area();
  const std::int64_t row = std::int64_t{a.top} + index - 1;
  return host::Range(*sheet_, checkedArea(row, a.left, row, a.right));
}

host::Range Range::Columns(int index) const {
  const Area& a = area();
  const std::int64_t col = std::int64_t{a.left} + index - 1;
  return host::Range(*sheet_, checkedArea(a.top, col, a.bottom, col));
}

host::Range Range::Cells(int row, int column) const {
  const Area& a = area();
  const std::int64_t r = std::int64_t{a.top} + row - 1;
  const std::int64_t c = std::int64_t{a.left} + column - 1;
  return host::Range(*sheet_, checkedArea(r, c, r, c));
}

host::Range Range::EntireRow() const {
  std::vector<Area> rows;
  for (const Area& a : areas_) rows.push_back(Area::rows(a.top, a.bottom));
  return host::Range(*sheet_, std::move(rows));
}

host::Range Range::EntireColumn() const {
  std::vector<Area> columns;
  for (const Area& a : areas_) columns.push_back(Area::columns(a.left, a.right));
  return host::Range(*sheet_, std::move(columns));
}

host::Range Range::Offset(int rows, int columns) const {
  const Area& a = area();
  return host::Range(*sheet_, checkedArea(std::int64_t{a.top} + rows, std::int64_t{a.left} + columns,
                                          std::int64_t{a.bottom} + rows, std::int64_t{a.right} + columns));
}

host::Range Range::Resize(int rows, int columns) const {
  if (rows < 1 || columns < 1) throw Error(kRefused, "Resize 的行数和列数必须大于 0");
  const Area& a = area();
  return host::Range(*sheet_,
                     checkedArea(a.top, a.left, std::int64_t{a.top} + rows - 1, std::int64_t{a.left} + columns - 1));
}

// The spreadsheet's Ctrl+arrow: from a filled cell with a filled neighbour,
// to the last filled cell of that run; otherwise to the next filled cell, or
// the edge of the sheet. Stored cells are walked, never the empty grid.
host::Range Range::End(XlDirection direction) const {
  const engine::Sheet& sheet = sheet_->engine();
  const CellPos start = topLeft();
  const bool vertical = direction == xlUp || direction == xlDown;
  const int step = (direction == xlDown || direction == xlToRight) ? 1 : -1;
  const std::int32_t limit = step > 0 ? (vertical ? engine::kMaxRows : engine::kMaxCols) : 1;
  auto at = [&](std::int32_t i) { return vertical ? CellPos{i, start.col} : CellPos{start.row, i}; };
  const std::int32_t from = vertical ? start.row : start.col;
  if (from == limit) return *this;

  // The filled positions along the line, in order of the walk.
  std::vector<std::int32_t> filled;
  if (vertical) {
    auto col = sheet.store().columns().find(start.col);
    if (col != sheet.store().columns().end())
      for (const auto& [row, cell] : col->second)
        if (cell.hasContent()) filled.push_back(row);
  } else {
    for (const auto& [col, cells] : sheet.store().columns()) {
      auto cell = cells.find(start.row);
      if (cell != cells.end() && cell->second.hasContent()) filled.push_back(col);
    }
  }
  if (step < 0) std::reverse(filled.begin(), filled.end());
  auto ahead = [&](std::int32_t i) { return step > 0 ? i > from : i < from; };

  std::int32_t target = limit;
  const bool here = !isBlankAt(sheet, start);
  const bool next = !isBlankAt(sheet, at(from + step));
  if (here && next) {
    target = from + step;
    while (target != limit && !isBlankAt(sheet, at(target + step))) target += step;
  } else {
    for (std::int32_t i : filled)
      if (ahead(i) && i != from) {
        target = i;
        break;
      }
  }
  return host::Range(*sheet_, Area::cell(at(target)));
}

host::Range Range::Areas(int index) const {
  if (index < 1 || index > AreasCount()) throw Error(kSubscriptOutOfRange);
  return host::Range(*sheet_, areas_[static_cast<std::size_t>(index - 1)]);
}

std::string Range::Address(bool rowAbsolute, bool columnAbsolute) const {
  std::string out;
  for (const Area& a : areas_) {
    if (!out.empty()) out += ',';
    const std::string r = rowAbsolute ? "$" : "";
    const std::string c = columnAbsolute ? "$" : "";
    if (a.isWholeRows() && !a.isWholeColumns()) {
      out += r + std::to_string(a.top) + ":" + r + std::to_string(a.bottom);
    } else if (a.isWholeColumns() && !a.isWholeRows()) {
      out += c + engine::columnName(a.left) + ":" + c + engine::columnName(a.right);
    } else {
      out += c + engine::columnName(a.left) + r + std::to_string(a.top);
      if (!a.isSingleCell()) out += ":" + c + engine::columnName(a.right) + r + std::to_string(a.bottom);
    }
  }
  return out;
}

// ---- selection ----

void Range::Select() const {
  if (!sheet_->isActive())
    throw Error(kRefused, "Range 类的 Select 方法无效：工作表“" + sheet_->Name() + "”不是活动工作表");
  sheet_->setSelection(std::vector<Area>(areas_), topLeft());
}

void Range::Activate() const {
  if (!sheet_->isActive())
    throw Error(kRefused, "Range 类的 Activate 方法无效：工作表“" + sheet_->Name() + "”不是活动工作表");
  const SheetView& view = sheet_->view();
  const CellPos pos = topLeft();
  const bool inside =
      std::any_of(view.selection.begin(), view.selection.end(), [&](const Area& a) { return a.contains(pos); });
  if (inside && view.selectedShape.empty())
    sheet_->view().activeCell = pos;  // the selection stays
  else
    sheet_->setSelection(std::vector<Area>(areas_), pos);
}

// ---- editing ----

void Range::ClearContents() const {
  sheet_->checkCellsWritable(areas_);
  for (const Area& a : areas_) engineCall([&] { sheet_->engine().clearContents(a); });
  sheet_->cellsChanged(*this);
}

void Range::Clear() const {
  sheet_->checkCellsWritable(areas_);
  sheet_->checkFormattingCells();
  for (const Area& a : areas_) engineCall([&] { sheet_->engine().clearAll(a); });
  sheet_->cellsChanged(*this);
}

void Range::Delete(std::optional<XlDeleteShiftDirection> shift) const {
  if (areas_.size() != 1) throw Error(kRefused, "不能对多重选定区域使用此命令");
  const Area& a = area();
  engine::Workbook& book = bookOf(*this);
  engine::Sheet& sheet = sheet_->engine();
  if (a.isWholeRows()) {
    sheet_->checkDeletingRows();
    engineCall([&] { book.deleteRows(sheet, a.top, static_cast<std::int32_t>(a.rowCount())); });
  } else if (a.isWholeColumns()) {
    sheet_->checkDeletingColumns();
    engineCall([&] { book.deleteColumns(sheet, a.left, static_cast<std::int32_t>(a.colCount())); });
  } else {
    sheet_->checkCellsWritable(areas_);
    const bool left = shift == xlShiftToLeft;
    engineCall([&] { book.deleteCells(sheet, a, left ? engine::ShiftDirection::Left : engine::ShiftDirection::Up); });
  }
  sheet_->cellsChanged(*this);
}

void Range::Insert(std::optional<XlInsertShiftDirection> shift) const {
  if (areas_.size() != 1) throw Error(kRefused, "不能对多重选定区域使用此命令");
  const Area& a = area();
  engine::Workbook& book = bookOf(*this);
  engine::Sheet& sheet = sheet_->engine();
  if (a.isWholeRows()) {
    sheet_->checkInsertingRows();
    engineCall([&] { book.insertRows(sheet, a.top, static_cast<std::int32_t>(a.rowCount())); });
  } else if (a.isWholeColumns()) {
    sheet_->checkInsertingColumns();
    engineCall([&] { book.insertColumns(sheet, a.left, static_cast<std::int32_t>(a.colCount())); });
  } else {
    sheet_->checkCellsWritable(areas_);
    const bool right = shift == xlShiftToRight;
    engineCall(
        [&] { book.insertCells(sheet, a, right ? engine::ShiftDirection::Right : engine::ShiftDirection::Down); });
  }
  sheet_->cellsChanged(*this);
}

void Range::FillDown() const {
  sheet_->checkCellsWritable(areas_);
  for (const Area& a : areas_) engineCall([&] { bookOf(*this).fillDown(sheet_->engine(), a); });
  sheet_->cellsChanged(*this);
}

void Range::Copy() const {
  if (areas_.size() != 1) throw Error(kRefused, "不能对多重选定区域使用此命令");
  sheet_->Parent().Application().setClipboard(Clipboard{sheet_, std::vector<Area>(areas_)});
}

void Range::Copy(const host::Range& destination) const {
  Copy();
  destination.PasteSpecial({.Paste = xlPasteAll});
  sheet_->Parent().Application().CutCopyMode(0);
}

void Range::PasteSpecial(const PasteSpecialOptions& options) const {
  Application& app = sheet_->Parent().Application();
  const std::optional<Clipboard>& clip = app.clipboard();
  if (!clip || !clip->sheet) throw Error(kRefused, "Range 类的 PasteSpecial 方法无效：没有复制的内容");
  if (options.Operation != xlPasteSpecialOperationNone || options.SkipBlanks || options.Transpose)
    throw Error(kRefused, "不支持这种选择性粘贴");
  const Area source = clip->areas.front();
  const CellPos to = topLeft();
  const Area target = checkedArea(to.row, to.col, to.row + source.rowCount() - 1, to.col + source.colCount() - 1);
  sheet_->checkCellsWritable(std::span<const Area>(&target, 1));
  engine::Workbook& book = bookOf(*this);
  engine::Sheet& from = clip->sheet->engine();
  engine::Sheet& into = sheet_->engine();
  switch (options.Paste) {
    case xlPasteValues: engineCall([&] { book.pasteValues(from, source, into, to); }); break;
    case xlPasteAll:
    case xlPasteFormulas:
    case xlPasteFormats: {
      sheet_->checkFormattingCells();
      // Read everything first: the source may overlap the target.
      struct Item {
        CellPos offset;
        engine::Cell cell;
      };
      std::vector<Item> items;
      from.forEachCell(source, [&](CellPos pos, const engine::Cell& cell) {
        items.push_back({CellPos{pos.row - source.top, pos.col - source.left}, cell});
      });
      const bool sameBook = &from.workbook() == &into.workbook();
      if (!sameBook && options.Paste != xlPasteFormats)
        for (const Item& item : items)
          if (item.cell.formula) throw Error(kRefused, "不能把公式粘贴到另一个工作簿");
      auto styleFor = [&](engine::StyleId id) {
        return sameBook ? id : into.workbook().styles().intern(from.workbook().styles().get(id));
      };
      engineCall([&] {
        if (options.Paste != xlPasteFormats) into.clearContents(target);
        if (options.Paste != xlPasteFormulas) into.applyFormat(target, [](engine::CellFormat& f) { f = {}; });
        for (const Item& item : items) {
          const CellPos at{target.top + item.offset.row, target.left + item.offset.col};
          if (options.Paste != xlPasteFormulas) into.setStyle(at, styleFor(item.cell.style));
          if (options.Paste == xlPasteFormats) continue;
          if (item.cell.formula)
            into.setFormulaTree(at, item.cell.formula);  // relative references keep their offsets, as copied
          else if (!item.cell.value.isEmpty())
            into.setValue(at, item.cell.value);
        }
      });
      break;
    }
  }
  sheet_->cellsChanged(host::Range(*sheet_, target));
}

void Range::Sort(const SortOptions& options) const {
  if (areas_.size() != 1) throw Error(kRefused, "不能对多重选定区域使用此命令");
  if (options.Orientation != xlTopToBottom || options.SortMethod != xlPinYin)
    throw Error(kRefused, "只支持按行从上到下、按拼音排序");
  sheet_->checkSorting();
  sheet_->checkCellsWritable(areas_);
  const Area& block = area();
  std::int32_t keyColumn = block.left;
  if (options.Key1) keyColumn = sheet_->Range(*options.Key1).Column();
  engine::SortOptions sort;
  sort.keyColumn = keyColumn;
  sort.descending = options.Order1 == xlDescending;
  sort.hasHeader = options.Header == xlYes;
  sort.caseSensitive = options.MatchCase;
  engineCall([&] { engine::sortRows(bookOf(*this), sheet_->engine(), block, sort); });
  sheet_->cellsChanged(*this);
}

}  // namespace tallowin::host
