#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/CellStore.h"
#include "engine/Expr.h"
#include "engine/Format.h"
#include "engine/Grid.h"
#include "engine/Reference.h"
#include "engine/Value.h"

namespace tallowin::engine {

class Workbook;

inline constexpr double kDefaultColumnWidth = 8.43;  // characters of the default font
inline constexpr double kDefaultRowHeight = 14.25;   // points

struct RowInfo {
  std::optional<double> height;  // points; nullopt = default
  bool hidden = false;
  StyleId style = kDefaultStyle;  // format of the whole row, for cells not stored
  bool isDefault() const { return !height && !hidden && style == kDefaultStyle; }
};

struct ColumnInfo {
  std::optional<double> width;  // characters; nullopt = default
  bool hidden = false;
  StyleId style = kDefaultStyle;
  bool isDefault() const { return !width && !hidden && style == kDefaultStyle; }
};

// One worksheet: its name, cells, and row and column settings. Every change of
// content goes through here so the workbook knows its results are stale.
class Sheet {
 public:
  Sheet(Workbook& workbook, SheetId id, std::string name);
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

  SheetId id() const { return id_; }
  const std::string& name() const { return name_; }
  Workbook& workbook() const { return workbook_; }

  // ---- contents ----
  // The cell's value, computing its formula when the result is out of date.
  Value value(CellPos pos) const;
  ExprPtr formula(CellPos pos) const;
  // "=..." in the notation asked for; nullopt for a cell without a formula.
  std::optional<std::string> formulaText(CellPos pos, Notation notation) const;
  bool hasFormula(CellPos pos) const { return formula(pos) != nullptr; }

  void setValue(CellPos pos, Value value);
  // Parses and stores a formula; throws EngineError(BadFormula) and leaves the
  // cell as it was when the text cannot be read.
  void setFormula(CellPos pos, std::string_view text, Notation notation);
  void setFormulaTree(CellPos pos, ExprPtr tree);

  void clearContents(const Area& area);  // formats stay
  void clearAll(const Area& area);       // contents and formats

  // ---- formats ----
  // A stored cell's own format, else its row's, else its column's.
  StyleId styleAt(CellPos pos) const;
  // The format a cell shows when nothing is stored for it: its row's, else
  // its column's, else the default.
  StyleId inheritedStyle(CellPos pos) const;
  // Forgets a stored cell that holds nothing and shows what it would show
  // anyway; a cell that keeps the default format in a formatted row stays.
  void dropIfRedundant(CellPos pos);
  const CellFormat& formatAt(CellPos pos) const;
  void setStyle(CellPos pos, StyleId style);
  // Changes the format of every cell of `area`. Whole rows and whole columns
  // change the row or column format and the cells stored in them; other areas
  // are changed cell by cell, so they are limited in size.
  void applyFormat(const Area& area, const std::function<void(CellFormat&)>& change);

  // ---- rows and columns ----
  double rowHeight(std::int32_t row) const;
  std::optional<double> customRowHeight(std::int32_t row) const;
  void setRowHeight(std::int32_t first, std::int32_t last, std::optional<double> points);
  bool isRowHidden(std::int32_t row) const;
  void setRowsHidden(std::int32_t first, std::int32_t last, bool hidden);
  double columnWidth(std::int32_t col) const;
  std::optional<double> customColumnWidth(std::int32_t col) const;
  void setColumnWidth(std::int32_t first, std::int32_t last, std::optional<double> width);
  bool isColumnHidden(std::int32_t col) const;
  void setColumnsHidden(std::int32_t first, std::int32_t last, bool hidden);

  const std::map<std::int32_t, RowInfo>& rowInfo() const { return rows_; }
  const std::map<std::int32_t, ColumnInfo>& columnInfo() const { return cols_; }

  // ---- walking ----
  // The smallest area holding every stored cell (content or own format).
  std::optional<Area> usedArea() const;
  template <class F>
  void forEachCell(const Area& area, F&& f) const {
    cells_.forEach(area, std::forward<F>(f));
  }

  // Whether any stored cell holds a formula. The answer of one walk over the
  // cells is kept until they can next change: a formula enters a sheet only
  // through setFormulaTree or the writable store(), and both forget it. So a
  // structure edit elsewhere in the workbook passes over a large sheet of
  // plain marks without reading its cells again.
  bool holdsFormulas() const;

  // For the workbook's structure edits, sort and evaluator.
  CellStore& store() {
    formulaFreeKnown_ = false;
    return cells_;
  }
  const CellStore& store() const { return cells_; }
  // For the evaluator, which stores formula results and its marks in cells
  // that already hold their formulas, and never adds or removes a formula.
  CellStore& storeForResults() { return cells_; }
  std::map<std::int32_t, RowInfo>& rowInfoForEdit() { return rows_; }
  std::map<std::int32_t, ColumnInfo>& columnInfoForEdit() { return cols_; }
  void rename(std::string name) { name_ = std::move(name); }

 private:
  void changed() const;
  Cell& cellForWrite(CellPos pos);
  bool restyleStoredBlock(const Area& area, const std::function<StyleId(StyleId)>& restyle);

  Workbook& workbook_;
  SheetId id_;
  std::string name_;
  CellStore cells_;
  mutable bool formulaFreeKnown_ = false;  // see holdsFormulas
  std::map<std::int32_t, RowInfo> rows_;
  std::map<std::int32_t, ColumnInfo> cols_;
};

// Throws EngineError(OutOfGrid) unless the position or area lies on the grid.
// (Inline: every cell read and write checks its position.)
[[noreturn]] void throwOutOfGrid(CellPos pos);
[[noreturn]] void throwOutOfGrid(const Area& area);
inline void checkPos(CellPos pos) {
  if (!isValidPos(pos)) throwOutOfGrid(pos);
}
inline void checkArea(const Area& area) {
  if (!isValidArea(area)) throwOutOfGrid(area);
}

}  // namespace tallowin::engine
