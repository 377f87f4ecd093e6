#include "engine/ReferenceAdjuster.h"

#include <algorithm>
#include <functional>

namespace tallowin::engine {
namespace {

bool usesRows(const AreaRef& ref) { return ref.shape != AreaShape::WholeColumns; }
bool usesColumns(const AreaRef& ref) { return ref.shape != AreaShape::WholeRows; }

// rebaseArea writes all four coordinates; a whole-rows reference keeps its
// unused column coordinates as they were (and the same for whole columns), so
// an unchanged reference compares equal and its tree is kept.
void keepUnusedCoords(AreaRef& moved, const AreaRef& original) {
  if (!usesColumns(original)) {
    moved.firstCol = original.firstCol;
    moved.lastCol = original.lastCol;
  }
  if (!usesRows(original)) {
    moved.firstRow = original.firstRow;
    moved.lastRow = original.lastRow;
  }
}

}  // namespace

ReferenceAdjuster::ReferenceAdjuster(const StructureEdit& edit)
    : edit_(edit),
      axis_(edit.axis()),
      wholeBand_(axis_.bandFirst == 1 && axis_.bandLast == (axis_.alongRows ? kMaxCols : kMaxRows)) {}

bool ReferenceAdjuster::Profile::resolvesFrom(CellPos origin) const {
  return isValidRow(std::int64_t{origin.row} + minRowOffset) && isValidRow(std::int64_t{origin.row} + maxRowOffset) &&
         isValidCol(std::int64_t{origin.col} + minColOffset) && isValidCol(std::int64_t{origin.col} + maxColOffset);
}

std::size_t ReferenceAdjuster::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<const Expr*>{}(k.tree);
  h ^= (std::size_t{k.sheet} << 1) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  h ^= static_cast<std::size_t>(static_cast<std::uint32_t>(k.shift)) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

ExprPtr ReferenceAdjuster::adjust(const ExprPtr& tree, SheetId formulaSheet, CellPos from, CellPos to) {
  if (!tree) return tree;
  const std::int32_t shift = axis_.alongRows ? to.row - from.row : to.col - from.col;
  const Key profileKey{tree.get(), formulaSheet, 0};
  const Key resultKey{tree.get(), formulaSheet, shift};

  if (auto known = profiles_.find(profileKey); known != profiles_.end()) {
    const Profile& profile = known->second;
    if (!profile.movesAlike || !profile.resolvesFrom(from)) return rewrite(tree, Walk{formulaSheet, from, to, nullptr});
    if (auto done = results_.find(resultKey); done != results_.end()) return done->second;
    ExprPtr result = rewrite(tree, Walk{formulaSheet, from, to, nullptr});
    results_.emplace(resultKey, result);
    return result;
  }

  Profile profile;
  profile.tree = tree;
  ExprPtr result = rewrite(tree, Walk{formulaSheet, from, to, &profile});
  const bool reusable = profile.movesAlike && profile.resolvesFrom(from);
  profiles_.emplace(profileKey, std::move(profile));
  if (reusable) results_.emplace(resultKey, result);
  return result;
}

ExprPtr ReferenceAdjuster::rewrite(const ExprPtr& node, const Walk& walk) const {
  if (node->kind == Expr::Kind::Ref) return rewriteRef(node, walk);
  std::shared_ptr<Expr> copy;
  for (std::size_t i = 0; i < node->children.size(); ++i) {
    ExprPtr child = rewrite(node->children[i], walk);
    if (child == node->children[i]) continue;
    if (!copy) copy = std::make_shared<Expr>(*node);
    copy->children[i] = std::move(child);
  }
  if (copy) return copy;
  return node;
}

// Resolves the reference from the cell's old place, lets the edit move the
// area when it is on the edited sheet, and writes it again from the cell's
// new place, keeping which coordinates are absolute.
ExprPtr ReferenceAdjuster::rewriteRef(const ExprPtr& node, const Walk& walk) const {
  if (walk.profile) learn(*node, walk);
  const SheetId target = node->sheet == kNoSheet ? walk.formulaSheet : node->sheet;
  // A span of sheets names the same cells on each: an edit of one of them
  // leaves it, as in the spreadsheet.
  const bool onEditedSheet = target == edit_.sheet && node->lastSheet == kNoSheet;
  if (!onEditedSheet && walk.from == walk.to) return node;

  const auto area = resolveArea(node->ref, walk.from);
  // A relative reference that already points off the grid names no cells;
  // once its cell moves it must not start naming some.
  if (!area) return walk.from == walk.to ? node : Expr::makeError(ErrorCode::Ref);
  const auto adjusted = onEditedSheet ? edit_.adjustArea(*area) : area;
  if (!adjusted) return Expr::makeError(ErrorCode::Ref);

  AreaRef moved = rebaseArea(node->ref, *adjusted, walk.to);
  keepUnusedCoords(moved, node->ref);
  if (moved == node->ref) return node;
  if (node->lastSheet != kNoSheet) return Expr::makeRef3d(node->sheet, node->lastSheet, moved);
  return Expr::makeRef(node->sheet, moved);
}

// Notes what makes the result of this reference depend on more than how far
// its cell moves: a relative coordinate along the edit on the edited sheet
// (it is shifted or not depending on where the cell is), or, for a block
// edit, a relative coordinate across it (whether it lies in the block's band
// depends on where the cell is). Also notes the relative offsets, since a
// reference that leaves the grid from one cell may not from another.
void ReferenceAdjuster::learn(const Expr& ref, const Walk& walk) const {
  Profile& p = *walk.profile;
  const AreaRef& r = ref.ref;
  auto note = [](const RefCoord& c, std::int32_t& lo, std::int32_t& hi) {
    if (!c.relative) return;
    lo = std::min(lo, c.value);
    hi = std::max(hi, c.value);
  };
  if (usesRows(r)) {
    note(r.firstRow, p.minRowOffset, p.maxRowOffset);
    note(r.lastRow, p.minRowOffset, p.maxRowOffset);
  }
  if (usesColumns(r)) {
    note(r.firstCol, p.minColOffset, p.maxColOffset);
    note(r.lastCol, p.minColOffset, p.maxColOffset);
  }

  const SheetId target = ref.sheet == kNoSheet ? walk.formulaSheet : ref.sheet;
  if (target != edit_.sheet || ref.lastSheet != kNoSheet) return;
  const bool alongUsed = axis_.alongRows ? usesRows(r) : usesColumns(r);
  if (!alongUsed) return;  // whole columns under a row edit (or the reverse) never change
  const bool alongRelative =
      axis_.alongRows ? r.firstRow.relative || r.lastRow.relative : r.firstCol.relative || r.lastCol.relative;
  const bool crossUsed = axis_.alongRows ? usesColumns(r) : usesRows(r);
  const bool crossRelative =
      axis_.alongRows ? r.firstCol.relative || r.lastCol.relative : r.firstRow.relative || r.lastRow.relative;
  if (alongRelative || (!wholeBand_ && crossUsed && crossRelative)) p.movesAlike = false;
}

}  // namespace tallowin::engine
