#include "engine/KeptResults.h"

#include <algorithm>
#include <array>

#include "engine/FormulaReads.h"
#include "engine/Functions.h"
#include "engine/Sheet.h"
#include "engine/TextUtil.h"
#include "engine/Workbook.h"

namespace tallowin::engine {
namespace {

// Each name is looked into once: names that use names that use names
// cost what the names hold, not what their uses multiply to.
class FaithfulCheck {
 public:
  explicit FaithfulCheck(const Workbook& book) : book_(book) {}

  // `sheet` is the sheet whose names the formula means.
  bool check(const Expr& e, SheetId sheet, int nameDepth = 0) {
    switch (e.kind) {
      case Expr::Kind::ArrayFormula: return false;
      case Expr::Kind::Call:
        if (!findFunction(e.text)) return false;
        break;
      case Expr::Kind::Name: {
        const DefinedName* name = book_.findName(e.text, e.sheet == kNoSheet ? sheet : e.sheet);
        if (!name || !name->formula) return false;
        if (std::find(checked_.begin(), checked_.end(), name) != checked_.end()) break;
        if (nameDepth >= kMaxNameDepth) return false;
        checked_.push_back(name);  // before its formula: a name that uses itself ends here
        if (!check(*name->formula, name->sheet == kNoSheet ? sheet : name->sheet, nameDepth + 1)) return false;
        break;
      }
      default: break;
    }
    return std::all_of(e.children.begin(), e.children.end(),
                       [&](const ExprPtr& child) { return check(*child, sheet, nameDepth); });
  }

 private:
  const Workbook& book_;
  std::vector<const DefinedName*> checked_;
};

bool overlaps(const Area& a, const Area& b) { return intersect(a, b).has_value(); }

}  // namespace

bool computesFaithfully(const Expr& tree, const Workbook& book, SheetId sheet) {
  return FaithfulCheck(book).check(tree, sheet);
}

void KeptResults::keep(Workbook& book, SheetId sheetId, const Area& cells) {
  Sheet* sheet = book.sheetById(sheetId);
  if (!sheet) return;
  Cell* master = sheet->store().find(cells.topLeft());
  if (!master || !master->formula) return;
  Entry entry;
  entry.sheet = sheetId;
  entry.cells = cells;
  FormulaReads reads = formulaReads(book, *master->formula, sheetId, cells.topLeft());
  entry.reads = std::move(reads.areas);
  entry.names = std::move(reads.names);
  entry.readsAnything = reads.readsAnything;
  sheet->store().forEach(cells, [&](CellPos pos, Cell& cell) {
    if (pos == cells.topLeft() || !cell.formula) cell.kept = true;
  });
  widenReach(entry);
  entries_.push_back(std::move(entry));
}

void KeptResults::widenReach(const Entry& entry) {
  reachesAll_ = reachesAll_ || entry.readsAnything;
  auto widen = [this](SheetId sheet, const Area& area) {
    for (Reference& box : reach_)
      if (box.sheet == sheet) {
        box.area = boundingArea(box.area, area);
        return;
      }
    reach_.push_back({sheet, area});
  };
  widen(entry.sheet, entry.cells);
  for (const Reference& read : entry.reads) widen(read.sheet, read.area);
}

void KeptResults::recomputeReach() {
  reach_.clear();
  reachesAll_ = false;
  for (const Entry& entry : entries_) widenReach(entry);
}

bool KeptResults::mayReach(SheetId sheet, const Area& area) const {
  if (reachesAll_) return true;
  return std::any_of(reach_.begin(), reach_.end(),
                     [&](const Reference& box) { return box.sheet == sheet && overlaps(box.area, area); });
}

std::optional<Area> KeptResults::arrayCells(SheetId sheet, CellPos pos) const {
  for (const Entry& entry : entries_)
    if (entry.sheet == sheet && entry.cells.topLeft() == pos && !entry.cells.isSingleCell()) return entry.cells;
  return std::nullopt;
}

bool KeptResults::readsFrom(const Entry& entry, SheetId sheet, const Area& area) const {
  if (entry.readsAnything) return true;
  return std::any_of(entry.reads.begin(), entry.reads.end(),
                     [&](const Reference& read) { return read.sheet == sheet && overlaps(read.area, area); });
}

void KeptResults::release(Workbook& book, const Entry& entry) {
  Sheet* sheet = book.sheetById(entry.sheet);
  if (!sheet) return;
  sheet->store().forEach(entry.cells, [](CellPos, Cell& cell) {
    if (!cell.kept) return;
    cell.kept = false;
    cell.evaluatedAt = 0;
    // The other cells of an array formula hold its results as values.
    if (!cell.formula) cell.value = Value(ErrorCode::NA);
  });
}

template <class ShouldRelease>
void KeptResults::releaseWhere(Workbook& book, ShouldRelease&& shouldRelease) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (shouldRelease(entries_[i])) {
      release(book, entries_[i]);
      continue;
    }
    if (kept != i) entries_[kept] = std::move(entries_[i]);
    ++kept;
  }
  entries_.resize(kept);
  if (entries_.empty()) recomputeReach();
}

void KeptResults::changing(Workbook& book, SheetId sheet, const Area& area) {
  if (!mayReach(sheet, area)) return;
  releaseWhere(book, [&](const Entry& entry) {
    return readsFrom(entry, sheet, area) || (entry.sheet == sheet && overlaps(entry.cells, area));
  });
}

void KeptResults::frozen(Workbook& book, SheetId sheetId, const Area& area) {
  Sheet* sheet = book.sheetById(sheetId);
  if (!sheet) return;
  const auto unmark = [&](const Area& cells) {
    sheet->store().forEach(cells, [](CellPos, Cell& cell) { cell.kept = false; });
  };
  std::erase_if(entries_, [&](const Entry& entry) {
    if (entry.sheet != sheetId) return false;
    const auto frozenCells = intersect(entry.cells, area);
    if (!frozenCells) return false;
    // The formula itself frozen: all its cells are values now. Else only
    // the other cells in the area are, and the formula stays kept.
    const bool formulaFrozen = area.contains(entry.cells.topLeft());
    unmark(formulaFrozen ? entry.cells : *frozenCells);
    return formulaFrozen;
  });
}

void KeptResults::structureEdit(Workbook& book, const StructureEdit& edit) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Entry& entry = entries_[i];
    bool follows = !entry.readsAnything;
    std::vector<Reference> reads = entry.reads;
    for (Reference& read : reads) {
      if (read.sheet != edit.sheet) continue;
      const auto moved = edit.moveBlock(read.area);
      if (moved) read.area = *moved;
      follows = follows && moved.has_value();
    }
    Area cells = entry.cells;
    if (entry.sheet == edit.sheet) {
      const auto moved = edit.moveBlock(cells);
      if (moved) cells = *moved;
      follows = follows && moved.has_value();
    }
    if (!follows) {
      release(book, entry);
      continue;
    }
    entry.reads = std::move(reads);
    entry.cells = cells;
    if (kept != i) entries_[kept] = std::move(entry);
    ++kept;
  }
  entries_.resize(kept);
  recomputeReach();
}

void KeptResults::sheetDeleted(Workbook& book, SheetId sheet) {
  std::erase_if(entries_, [&](const Entry& entry) { return entry.sheet == sheet; });
  releaseWhere(book, [&](const Entry& entry) { return readsFrom(entry, sheet, Area{1, 1, kMaxRows, kMaxCols}); });
}

void KeptResults::nameChanged(Workbook& book, std::string_view name) {
  releaseWhere(book, [&](const Entry& entry) {
    return std::any_of(entry.names.begin(), entry.names.end(),
                       [&](const std::string& used) { return equalsCaseless(used, name); });
  });
}

}  // namespace tallowin::engine
