#pragma once

#include <string_view>
#include <vector>

#include "engine/Grid.h"
#include "engine/Reference.h"
#include "host/Range.h"

namespace tallowin::host {

class Application;
class Worksheet;

enum class TypedResult {
  Stored,    // the entry is in the cell and the change event ran
  Declined,  // a validation rule's box was answered so that the entry is dropped
};

// What a person does in a workbook, as a front end reports it. The front
// ends (the command line, the desktop window) change cells only through
// here, so an entry follows the host's rules: the sheet is activated and the
// cell selected, a locked cell of a protected sheet is refused, a validation
// rule shows its box, the value is stored, and the change event runs.
class UserActions {
 public:
  explicit UserActions(Application& app) : app_(app) {}

  // Types `text` into the cell as into the formula bar: "=..." is a formula
  // (A1, or R1C1 when asked), other text is read as a typed entry. Raises
  // 1004 with the host's message for a locked cell of a protected sheet.
  TypedResult typeIn(Worksheet& sheet, engine::CellPos pos, std::string_view text,
                     engine::Notation notation = engine::Notation::A1);
  // Activates the sheet and selects the cells (the selection event runs).
  void select(Worksheet& sheet, const Range& cells);
  // As select, with `active` as the active cell (it lies in one of the
  // areas): a selection extended with Shift or the mouse keeps the cell it
  // started from active.
  void select(Worksheet& sheet, std::vector<engine::Area> areas, engine::CellPos active);
  // The Delete key: the contents of the cells are cleared, their formats
  // stay, and the change event runs once for all of them. Raises 1004 with
  // the host's message when one of them is a locked cell of a protected
  // sheet; then nothing is cleared.
  void clearContents(Worksheet& sheet, const Range& cells);
  // Ctrl+V: what was copied is pasted (values, formulas and formats) with
  // its top left at the active cell, the pasted cells become the selection
  // and the change event runs for them. Raises 1004 with the host's message
  // when nothing was copied or a target cell is a locked cell of a
  // protected sheet; then nothing is pasted.
  void paste(Worksheet& sheet);
  // The cells a paste would write: what was copied, its top left at the
  // active cell, cut off at the grid's edge. Raises 1004 with the host's
  // message when nothing was copied.
  Range pasteTarget(Worksheet& sheet) const;
  // Renames a sheet from its tab; the workbook learns the old name.
  void renameSheet(Worksheet& sheet, std::string_view newName);
  // Deletes a sheet from its tab; the workbook learns its name.
  void deleteSheet(Worksheet& sheet);

 private:
  Application& app_;
};

}  // namespace tallowin::host
