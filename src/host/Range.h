#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Grid.h"
#include "host/Constants.h"
#include "host/RangeAreas.h"
#include "host/Variant.h"

namespace tallowin::host {

class Worksheet;
class Font;
class Borders;
class Border;
class Validation;
struct PrintJob;

// The named arguments of Range.PasteSpecial.
struct PasteSpecialOptions {
  XlPasteType Paste = xlPasteAll;
  XlPasteSpecialOperation Operation = xlPasteSpecialOperationNone;
  bool SkipBlanks = false;
  bool Transpose = false;
};

// The named arguments of Range.Sort that the add-in uses (one key).
struct SortOptions {
  std::optional<std::string> Key1;  // an address, e.g. "B3"; its column is the key
  XlSortOrder Order1 = xlAscending;
  XlYesNoGuess Header = xlNo;
  int OrderCustom = 1;
  bool MatchCase = false;
  XlSortOrientation Orientation = xlTopToBottom;
  XlSortMethod SortMethod = xlPinYin;
};

// Cells of one worksheet: one or more rectangular areas. A Range is a small
// value that names cells; it holds no cell data itself, so it stays valid as
// long as its sheet does. Members keep the spreadsheet's names and rules.
class Range {
 public:
  Range(host::Worksheet& sheet, std::vector<engine::Area> areas);
  Range(host::Worksheet& sheet, const engine::Area& area) : sheet_(&sheet), areas_(area) {
    if (!engine::isValidArea(area)) refuseOffGrid();
  }

  host::Worksheet& Worksheet() const { return *sheet_; }
  host::Worksheet& Parent() const { return *sheet_; }
  const RangeAreas& areas() const { return areas_; }
  const engine::Area& area() const { return areas_.front(); }
  engine::CellPos topLeft() const { return areas_.front().topLeft(); }

  // ---- values and formulas ----
  // The value of the first cell.
  Variant Value() const;
  // Writes every cell. A text starting with "=" is a formula (A1, or R1C1
  // when it reads only so); other texts are read as a typed entry: "150" is
  // the number 150, "张三" stays text.
  void Value(const Variant& value) const;
  void Value(double number) const { Value(Variant(number)); }
  void Value(int number) const { Value(Variant(static_cast<double>(number))); }
  void Value(const char* text) const { Value(Variant(text)); }
  void Value(const std::string& text) const { Value(Variant(text)); }
  void Value(bool boolean) const { Value(Variant(boolean)); }
  // Stores the value as it is, never as a formula and without reading a
  // text as a number: for text from outside (imported cells, answers).
  void StoreValue(const Variant& value) const;
  // The values of the first area, row by row.
  std::vector<std::vector<Variant>> Values() const;

  // The formula of the first cell; for a cell without one, its value as text.
  std::string FormulaR1C1() const;
  void FormulaR1C1(std::string_view formula) const;
  std::string Formula() const;
  void Formula(std::string_view formula) const;
  bool HasFormula() const;

  // ---- geometry ----
  int Row() const;
  int Column() const;
  std::int64_t Count() const;  // cells of all areas
  host::Range Rows() const;
  host::Range Rows(int index) const;
  host::Range Columns() const;
  host::Range Columns(int index) const;
  int RowsCount() const;
  int ColumnsCount() const;
  host::Range Cells() const { return *this; }
  host::Range Cells(int row, int column) const;  // relative to the first area, from 1
  host::Range EntireRow() const;
  host::Range EntireColumn() const;
  host::Range Offset(int rows, int columns) const;
  host::Range Resize(int rows, int columns) const;
  host::Range End(XlDirection direction) const;
  host::Range Areas(int index) const;
  int AreasCount() const { return static_cast<int>(areas_.size()); }
  std::string Address(bool rowAbsolute = true, bool columnAbsolute = true) const;

  // ---- selection ----
  void Select() const;
  void Activate() const;

  // ---- editing ----
  void ClearContents() const;
  void Clear() const;
  void Delete(std::optional<XlDeleteShiftDirection> shift = std::nullopt) const;
  void Insert(std::optional<XlInsertShiftDirection> shift = std::nullopt) const;
  void FillDown() const;
  void Copy() const;
  void Copy(const host::Range& destination) const;
  void PasteSpecial(const PasteSpecialOptions& options = {}) const;
  void Sort(const SortOptions& options) const;

  // ---- formats (RangeFormat.cpp) ----
  host::Font Font() const;
  host::Borders Borders() const;
  host::Border Borders(XlBordersIndex index) const;
  int HorizontalAlignment() const;
  void HorizontalAlignment(int alignment) const;
  int VerticalAlignment() const;
  void VerticalAlignment(int alignment) const;
  bool WrapText() const;
  void WrapText(bool wrap) const;
  bool ShrinkToFit() const;
  void ShrinkToFit(bool shrink) const;
  std::string NumberFormat() const;
  void NumberFormat(std::string_view format) const;
  bool Locked() const;
  void Locked(bool locked) const;
  double ColumnWidth() const;
  void ColumnWidth(double width) const;
  double RowHeight() const;
  void RowHeight(double height) const;
  bool Hidden() const;
  void Hidden(bool hidden) const;

  // ---- validation (Validation.cpp) and printing (Printing.cpp) ----
  host::Validation Validation() const;
  // `JobTitle` names the job after the report it holds (PrintJob::title);
  // without one the job goes by the sheet's name.
  void PrintOut(int Copies = 1, bool Collate = true, std::string_view JobTitle = {}) const;
  // The job PrintOut would hand the printer (a preview shows its pages);
  // raises as PrintOut does for a wrong count or nothing to print.
  host::PrintJob printJob(int Copies = 1, bool Collate = true, std::string_view JobTitle = {}) const;

  bool operator==(const Range& other) const { return sheet_ == other.sheet_ && areas_ == other.areas_; }

 private:
  [[noreturn]] static void refuseOffGrid();

  host::Worksheet* sheet_;
  RangeAreas areas_;
};

}  // namespace tallowin::host
