#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Format.h"
#include "engine/Grid.h"
#include "engine/Value.h"
#include "host/Host.h"

namespace tallowin::app {

// What one cell holds, as far as undoing an entry needs: its formula or its
// value, and its own format (typing "50%" or pasting brings one).
struct CellSnapshot {
  engine::CellPos pos;
  std::optional<std::string> formula;  // in A1, with its "="
  engine::Value value;
  engine::StyleId style = engine::kDefaultStyle;
  bool operator==(const CellSnapshot&) const = default;
};

// The teacher's own changes of cells (an entry typed, cells cleared, cut or
// pasted), to be taken back with Ctrl+Z and done again with Ctrl+Y, as the
// spreadsheet keeps them. A command run from the menu clears the list, as
// the host does, because the command may have changed what the entries
// built on. Undoing writes the cells through the host, so the sheet's change
// event runs as it did for the entry; a step whose cells no longer hold
// what it left (something else wrote them) cannot be undone, and the list
// is cleared rather than overwrite that.
class UndoList {
 public:
  // The most cells one step remembers; a larger change is made but clears
  // the list, as it cannot be undone.
  static constexpr std::int64_t kMaxCells = 100'000;

  // Runs `change` of the cells of `areas` on `sheet` and remembers it, as
  // one step, when it changed them. Whole rows or columns are remembered as
  // far as the sheet holds anything. An error of `change` passes on (what it
  // changed is still remembered).
  void record(host::Worksheet& sheet, const std::vector<engine::Area>& areas, const std::function<void()>& change);

  bool canUndo() const { return !done_.empty(); }
  bool canRedo() const { return !undone_.empty(); }
  // Takes back the latest step (or does again the latest undone) in
  // `book`; false, with the list cleared, when its sheet is gone or its
  // cells changed since. Raises what the host's writes raise.
  bool undo(host::Workbook& book);
  bool redo(host::Workbook& book);
  void clear();

 private:
  struct Step {
    std::string sheet;
    std::vector<engine::Area> areas;
    std::vector<CellSnapshot> before;
    std::vector<CellSnapshot> after;
  };
  // Moves the latest step of `from` onto `to`, writing its `write` side
  // over cells that must hold its `expect` side.
  bool replay(host::Workbook& book, std::vector<Step>& from, std::vector<Step>& to, bool backwards);

  std::vector<Step> done_;
  std::vector<Step> undone_;
};

// The cells of the areas as they are now, area by area, in rows then columns.
std::vector<CellSnapshot> snapshotCells(const host::Worksheet& sheet, const std::vector<engine::Area>& areas);
// Writes the snapshots back through the host's range writes (each raises
// the change event) and puts back their formats.
void restoreCells(host::Worksheet& sheet, const std::vector<CellSnapshot>& cells);

}  // namespace tallowin::app
