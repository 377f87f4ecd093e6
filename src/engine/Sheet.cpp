#include "engine/Sheet.h"

#include <unordered_map>

#include "engine/AreaStyles.h"
#include "engine/Error.h"
#include "engine/Workbook.h"

namespace tallowin::engine {
namespace {

// Formatting an area cell by cell stores every cell of it; beyond this the
// caller must format whole rows or columns instead.
constexpr std::int64_t kMaxFormatCells = 4'194'304;

}  // namespace

void throwOutOfGrid(CellPos pos) {
  throw EngineError(ErrorKind::OutOfGrid, "单元格位置超出工作表范围（第 " + std::to_string(pos.row) + " 行，第 " +
                                              std::to_string(pos.col) + " 列）");
}

void throwOutOfGrid(const Area&) { throw EngineError(ErrorKind::OutOfGrid, "区域超出工作表范围"); }

Sheet::Sheet(Workbook& workbook, SheetId id, std::string name) : workbook_(workbook), id_(id), name_(std::move(name)) {}

void Sheet::changed() const { workbook_.contentChanged(); }

Cell& Sheet::cellForWrite(CellPos pos) {
  checkPos(pos);
  bool added = false;
  Cell& cell = cells_.obtain(pos, added);
  if (added) cell.style = inheritedStyle(pos);
  return cell;
}

// ---- contents ----

Value Sheet::value(CellPos pos) const {
  checkPos(pos);
  return workbook_.evaluator().cellValue(id_, pos);
}

ExprPtr Sheet::formula(CellPos pos) const {
  checkPos(pos);
  const Cell* cell = cells_.find(pos);
  return cell ? cell->formula : nullptr;
}

std::optional<std::string> Sheet::formulaText(CellPos pos, Notation notation) const {
  ExprPtr tree = formula(pos);
  if (!tree) return std::nullopt;
  return "=" + workbook_.printFormula(*tree, notation, pos);
}

void Sheet::setValue(CellPos pos, Value value) {
  workbook_.cellChanging(id_, pos);
  Cell& cell = cellForWrite(pos);
  cell.formula.reset();
  cell.value = std::move(value);
  cell.evaluatedAt = 0;
  if (cell.value.isEmpty()) dropIfRedundant(pos);  // a cell with a value stays
  changed();
}

void Sheet::setFormula(CellPos pos, std::string_view text, Notation notation) {
  checkPos(pos);
  setFormulaTree(pos, workbook_.parseFormula(text, notation, pos));
}

void Sheet::setFormulaTree(CellPos pos, ExprPtr tree) {
  if (!tree) throw EngineError(ErrorKind::BadFormula, "公式为空");
  workbook_.cellChanging(id_, pos);
  Cell& cell = cellForWrite(pos);
  formulaFreeKnown_ = false;
  cell.formula = std::move(tree);
  cell.value = Value();
  cell.evaluatedAt = 0;
  changed();
}

bool Sheet::holdsFormulas() const {
  if (formulaFreeKnown_) return false;
  for (const auto& [col, cells] : cells_.columns())
    for (const auto& [row, cell] : cells)
      if (cell.formula) return true;
  formulaFreeKnown_ = true;
  return false;
}

void Sheet::clearContents(const Area& area) {
  checkArea(area);
  workbook_.cellsChanging(id_, area);
  cells_.filter(area, [this](CellPos pos, Cell& cell) {
    cell.formula.reset();
    cell.value = Value();
    cell.evaluatedAt = 0;
    return cell.style != inheritedStyle(pos);
  });
  changed();
}

void Sheet::clearAll(const Area& area) {
  checkArea(area);
  workbook_.cellsChanging(id_, area);
  cells_.filter(area, [](CellPos, Cell&) { return false; });
  auto resetStyles = [](auto& infos, std::int32_t first, std::int32_t last) {
    for (auto it = infos.lower_bound(first); it != infos.end() && it->first <= last;) {
      it->second.style = kDefaultStyle;
      it = it->second.isDefault() ? infos.erase(it) : std::next(it);
    }
  };
  if (area.isWholeRows()) resetStyles(rows_, area.top, area.bottom);
  if (area.isWholeColumns()) resetStyles(cols_, area.left, area.right);
  changed();
}

// ---- formats ----

StyleId Sheet::styleAt(CellPos pos) const {
  if (const Cell* cell = cells_.find(pos)) return cell->style;
  return inheritedStyle(pos);
}

StyleId Sheet::inheritedStyle(CellPos pos) const {
  if (auto row = rows_.find(pos.row); row != rows_.end() && row->second.style != kDefaultStyle)
    return row->second.style;
  if (auto col = cols_.find(pos.col); col != cols_.end()) return col->second.style;
  return kDefaultStyle;
}

void Sheet::dropIfRedundant(CellPos pos) {
  if (const Cell* cell = cells_.find(pos); cell && !cell->hasContent() && cell->style == inheritedStyle(pos))
    cells_.erase(pos);
}

const CellFormat& Sheet::formatAt(CellPos pos) const {
  checkPos(pos);
  return workbook_.styles().get(styleAt(pos));
}

void Sheet::setStyle(CellPos pos, StyleId style) {
  Cell& cell = cellForWrite(pos);
  cell.style = style;
  dropIfRedundant(pos);
}

// A block whose every cell is stored (a table formatted once already) is
// restyled where its cells lie, without reading its styles out first.
bool Sheet::restyleStoredBlock(const Area& area, const std::function<StyleId(StyleId)>& restyle) {
  const auto rows = static_cast<std::ptrdiff_t>(area.rowCount());
  std::int32_t storedColumns = 0;
  cells_.forEachColumn(area.left, area.right, [&](std::int32_t, const CellColumn& cells) {
    if (cells.upper_bound(area.bottom) - cells.lower_bound(area.top) == rows) ++storedColumns;
  });
  if (storedColumns != area.colCount()) return false;
  StyleId lastOld = kDefaultStyle;
  StyleId lastNew = kDefaultStyle;
  bool first = true;
  bool anyRedundant = false;
  cells_.forEach(area, [&](CellPos pos, Cell& cell) {
    if (first || cell.style != lastOld) {  // neighbouring cells mostly share one style
      first = false;
      lastOld = cell.style;
      lastNew = restyle(cell.style);
    }
    cell.style = lastNew;
    if (!cell.hasContent() && cell.style == inheritedStyle(pos)) anyRedundant = true;
  });
  if (anyRedundant)
    cells_.filter(area,
                  [this](CellPos pos, Cell& cell) { return cell.hasContent() || cell.style != inheritedStyle(pos); });
  return true;
}

void Sheet::applyFormat(const Area& area, const std::function<void(CellFormat&)>& change) {
  checkArea(area);
  StyleTable& styles = workbook_.styles();
  std::unordered_map<StyleId, StyleId> restyled;
  auto restyle = [&](StyleId old) {
    if (auto it = restyled.find(old); it != restyled.end()) return it->second;
    CellFormat format = styles.get(old);
    change(format);
    const StyleId fresh = styles.intern(format);
    restyled.emplace(old, fresh);
    return fresh;
  };

  if (area.isWholeRows() || area.isWholeColumns()) {
    if (area.isWholeRows() && area.isWholeColumns()) {
      // The whole sheet: every column carries the format.
      for (std::int32_t c = 1; c <= kMaxCols; ++c) cols_[c].style = restyle(cols_[c].style);
      for (auto& [row, info] : rows_)
        if (info.style != kDefaultStyle) info.style = restyle(info.style);
    } else if (area.isWholeRows()) {
      for (std::int32_t r = area.top; r <= area.bottom; ++r) {
        RowInfo& info = rows_[r];
        const StyleId base = info.style;
        info.style = restyle(base);
      }
    } else {
      for (std::int32_t c = area.left; c <= area.right; ++c) cols_[c].style = restyle(cols_[c].style);
    }
    cells_.forEach(area, [&](CellPos, Cell& cell) { cell.style = restyle(cell.style); });
    return;
  }

  if (area.cellCount() > kMaxFormatCells) throw EngineError(ErrorKind::TooLarge, "要设置格式的区域太大");
  if (restyleStoredBlock(area, restyle)) return;
  AreaStyles cells(*this, area);
  StyleId lastOld = cells.before(area.topLeft());
  StyleId lastNew = restyle(lastOld);
  for (std::int32_t c = area.left; c <= area.right; ++c)
    for (std::int32_t r = area.top; r <= area.bottom; ++r) {
      StyleId& style = cells[{r, c}];
      if (style != lastOld) {  // neighbouring cells mostly share one style
        lastOld = style;
        lastNew = restyle(style);
      }
      style = lastNew;
    }
  cells.write(*this);
}

// ---- rows and columns ----

namespace {

template <class Info, class Setter>
void setRange(std::map<std::int32_t, Info>& infos, std::int32_t first, std::int32_t last, Setter set) {
  for (std::int32_t i = first; i <= last; ++i) {
    Info& info = infos[i];
    set(info);
    if (info.isDefault()) infos.erase(i);
  }
}

void checkRows(std::int32_t first, std::int32_t last) {
  if (!isValidRow(first) || !isValidRow(last) || first > last)
    throw EngineError(ErrorKind::OutOfGrid, "行号超出工作表范围");
}
void checkCols(std::int32_t first, std::int32_t last) {
  if (!isValidCol(first) || !isValidCol(last) || first > last)
    throw EngineError(ErrorKind::OutOfGrid, "列号超出工作表范围");
}

}  // namespace

double Sheet::rowHeight(std::int32_t row) const { return customRowHeight(row).value_or(kDefaultRowHeight); }

std::optional<double> Sheet::customRowHeight(std::int32_t row) const {
  auto it = rows_.find(row);
  return it == rows_.end() ? std::nullopt : it->second.height;
}

void Sheet::setRowHeight(std::int32_t first, std::int32_t last, std::optional<double> points) {
  checkRows(first, last);
  if (points && (*points < 0 || *points > 409.5))
    throw EngineError(ErrorKind::BadArgument, "行高须在 0 到 409.5 磅之间");
  setRange(rows_, first, last, [&](RowInfo& info) { info.height = points; });
}

bool Sheet::isRowHidden(std::int32_t row) const {
  auto it = rows_.find(row);
  return it != rows_.end() && it->second.hidden;
}

void Sheet::setRowsHidden(std::int32_t first, std::int32_t last, bool hidden) {
  checkRows(first, last);
  if (!hidden) {
    // Showing rows costs only the rows that carry settings.
    for (auto it = rows_.lower_bound(first); it != rows_.end() && it->first <= last;) {
      it->second.hidden = false;
      it = it->second.isDefault() ? rows_.erase(it) : std::next(it);
    }
    return;
  }
  setRange(rows_, first, last, [](RowInfo& info) { info.hidden = true; });
}

double Sheet::columnWidth(std::int32_t col) const { return customColumnWidth(col).value_or(kDefaultColumnWidth); }

std::optional<double> Sheet::customColumnWidth(std::int32_t col) const {
  auto it = cols_.find(col);
  return it == cols_.end() ? std::nullopt : it->second.width;
}

void Sheet::setColumnWidth(std::int32_t first, std::int32_t last, std::optional<double> width) {
  checkCols(first, last);
  if (width && (*width < 0 || *width > 255)) throw EngineError(ErrorKind::BadArgument, "列宽须在 0 到 255 之间");
  setRange(cols_, first, last, [&](ColumnInfo& info) { info.width = width; });
}

bool Sheet::isColumnHidden(std::int32_t col) const {
  auto it = cols_.find(col);
  return it != cols_.end() && it->second.hidden;
}

void Sheet::setColumnsHidden(std::int32_t first, std::int32_t last, bool hidden) {
  checkCols(first, last);
  setRange(cols_, first, last, [&](ColumnInfo& info) { info.hidden = hidden; });
}

std::optional<Area> Sheet::usedArea() const { return cells_.boundingArea(); }

}  // namespace tallowin::engine
