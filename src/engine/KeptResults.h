#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Evaluator.h"
#include "engine/Expr.h"
#include "engine/Grid.h"
#include "engine/StructureEdit.h"

namespace tallowin::engine {

class Workbook;

// True when the engine computes the tree as the spreadsheet that saved it
// did: every function is one the engine has, every name is defined, and it
// is no array formula. Names are followed into their formulas, as formulas
// on `sheet` mean them.
bool computesFaithfully(const Expr& tree, const Workbook& book, SheetId sheet = kNoSheet);

// Formula cells read from a file that show the result the file stored
// instead of computing it, because the engine cannot compute them
// faithfully (computesFaithfully). A kept cell is marked (Cell::kept) and
// the evaluator returns its stored value; this list knows which cells each
// kept formula reads (the areas of its references, seen from its cell, at
// load) and releases it when one of them is about to change: from then on
// the formula is computed like any other, and shows what the engine makes
// of it (#NAME? for a function it lacks, #N/A for an array formula), never
// a stale result. Every change of content passes through the workbook's
// hooks, which cost one test while the list is empty, as it is for every
// workbook Tallowin made itself. See docs/engine/recalculation.md.
class KeptResults {
 public:
  bool empty() const { return entries_.empty(); }

  // Keeps the values that the stored cells of `cells` on `sheet` hold: the
  // formula's cell, or the cells of an array formula whose top left cell
  // holds the formula (the others hold its stored results, no formula).
  void keep(Workbook& book, SheetId sheet, const Area& cells);

  // The cells an array formula in `pos` still covers as its file gave them;
  // nullopt when the cell keeps no array formula of several cells.
  std::optional<Area> arrayCells(SheetId sheet, CellPos pos) const;

  // ---- the workbook's hooks, called before the change they name ----
  // The cells of `area` get new contents or change places among
  // themselves: the formulas kept in them or reading them are released.
  void changing(Workbook& book, SheetId sheet, const Area& area);
  // The formulas of `area` become their values (pasting values onto
  // themselves): the results kept there stay, as values.
  void frozen(Workbook& book, SheetId sheet, const Area& area);
  // Rows, columns or cells are inserted or deleted: a kept formula whose
  // cells and references all move as a whole follows them, the others are
  // released.
  void structureEdit(Workbook& book, const StructureEdit& edit);
  void sheetDeleted(Workbook& book, SheetId sheet);
  // A name is defined anew or removed.
  void nameChanged(Workbook& book, std::string_view name);

 private:
  struct Entry {
    SheetId sheet = kNoSheet;
    Area cells;                      // the formula's cell, or an array formula's cells
    std::vector<Reference> reads;    // what the formula reads, as resolved at load
    std::vector<std::string> names;  // defined names it uses
    bool readsAnything = false;      // a reference it computes (OFFSET, INDIRECT)
  };
  bool readsFrom(const Entry& entry, SheetId sheet, const Area& area) const;
  // Whether any entry may read or lie in `area`: a box around them on each
  // sheet, so a write elsewhere costs a look at a few boxes.
  bool mayReach(SheetId sheet, const Area& area) const;
  void widenReach(const Entry& entry);
  void recomputeReach();
  // Lets the entry's cells compute from now on; the entry is dropped.
  void release(Workbook& book, const Entry& entry);
  template <class ShouldRelease>
  void releaseWhere(Workbook& book, ShouldRelease&& shouldRelease);

  std::vector<Entry> entries_;
  std::vector<Reference> reach_;  // one box per sheet; it may grow larger than needed, never smaller
  bool reachesAll_ = false;       // an entry reads anything
};

}  // namespace tallowin::engine
