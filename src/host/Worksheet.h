#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Sheet.h"
#include "host/Protection.h"
#include "host/Range.h"

namespace tallowin::host {

class Workbook;
class Shapes;
class Shape;
class ChartObject;
class PageSetup;
class ValidationList;

// Where a sheet's window stands: its selection, active cell, frozen panes
// and the shape selected instead of cells, if any. Each sheet has its own.
struct SheetView {
  std::vector<engine::Area> selection{engine::Area{1, 1, 1, 1}};
  engine::CellPos activeCell{1, 1};
  std::string selectedShape;                // empty: cells are selected
  std::optional<engine::CellPos> frozenAt;  // the top-left cell of the unfrozen pane
  engine::CellPos scrollTopLeft{1, 1};
};

// A worksheet of a workbook: the engine's sheet and what the host adds to it
// (protection, selection, validations, shapes and controls, page set-up).
class Worksheet {
 public:
  Worksheet(host::Workbook& book, engine::Sheet& sheet);
  ~Worksheet();
  Worksheet(const Worksheet&) = delete;
  Worksheet& operator=(const Worksheet&) = delete;

  host::Workbook& Parent() const { return book_; }
  const std::string& Name() const;
  void Name(std::string_view name);

  // Makes the sheet the active sheet of its workbook (and the workbook active).
  void Select();
  void Activate();
  bool isActive() const;

  // ---- protection ----
  // Raises 1004 when the sheet is protected with another password; on the
  // 2000 host (Version "9.0") an Allow… option is a named argument it does
  // not know (448).
  void Protect(const ProtectOptions& options = {});
  // Raises 1004 for a wrong password.
  void Unprotect(const std::optional<std::string>& password = std::nullopt);
  bool ProtectContents() const { return protection_.contents; }
  bool ProtectDrawingObjects() const { return protection_.drawingObjects; }
  bool ProtectScenarios() const { return protection_.scenarios; }
  const SheetProtection& protection() const { return protection_; }
  void setProtection(SheetProtection protection);  // for files read from disk

  // Refusals of a protected sheet, each with the host's error 1004.
  void checkCellsWritable(std::span<const engine::Area> areas) const;
  void checkFormattingCells() const;
  void checkFormattingColumns() const;
  void checkFormattingRows() const;
  void checkInsertingColumns() const;
  void checkInsertingRows() const;
  void checkDeletingColumns() const;
  void checkDeletingRows() const;
  void checkSorting() const;
  void checkDrawingObjects() const;

  // ---- cells ----
  host::Range Cells();
  host::Range Cells(int row, int column);
  // An address in A1 ("A3:IV999", "11:13", "5:5,C5"); raises 1004 when it is
  // malformed or names another sheet.
  host::Range Range(std::string_view address);
  host::Range Range(const host::Range& first, const host::Range& last);
  host::Range Rows();
  host::Range Rows(int row);
  host::Range Rows(std::string_view rows);
  host::Range Columns();
  host::Range Columns(int column);
  host::Range Columns(std::string_view columns);
  // From A1's side: the smallest area holding every cell with content or a
  // format of its own (A1 alone for an empty sheet).
  host::Range UsedRange();
  // Pastes what was copied onto the selection: values, formulas and formats.
  void Paste();

  // ---- objects (Shapes.cpp, Chart.cpp, PageSetup.cpp, Validation.cpp) ----
  host::Shapes& Shapes();
  // A control embedded in the sheet, reached as a member by its name.
  host::Shape& Control(std::string_view name);
  host::ChartObject& ChartObjects(std::string_view name);
  host::PageSetup& PageSetup();
  ValidationList& validations();

  void Delete();

  // ---- for the host's own parts ----
  engine::Sheet& engine() const { return sheet_; }
  SheetView& view() { return view_; }
  const SheetView& view() const { return view_; }
  // Changes the selection and raises the selection event when it changed.
  void setSelection(std::vector<engine::Area> areas, engine::CellPos active);
  // After cells' contents were written, by the user or by code: the workbook
  // has unsaved changes and its macros hear of the range, once for all its
  // cells, as the spreadsheet raises its sheet change event.
  void cellsChanged(const host::Range& target);

 private:
  host::Workbook& book_;
  engine::Sheet& sheet_;
  SheetProtection protection_;
  SheetView view_;
  std::unique_ptr<host::Shapes> shapes_;
  std::unique_ptr<host::PageSetup> pageSetup_;
  std::unique_ptr<ValidationList> validations_;
};

}  // namespace tallowin::host
