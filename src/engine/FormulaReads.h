#pragma once

#include <string>
#include <vector>

#include "engine/Evaluator.h"
#include "engine/Expr.h"
#include "engine/Grid.h"

namespace tallowin::engine {

class Workbook;

// Names inside names are followed this deep, as the evaluator follows
// them; a deeper chain counts as a name that uses itself.
inline constexpr int kMaxNameDepth = 64;

// What a formula reads, told from its text: the areas of its references as
// the evaluator resolves them from its cell (a span of sheets as one area
// on each), names followed into their formulas, and the names it uses.
// OFFSET and INDIRECT compute what they read, and A:B between two things
// that are not plain references has no area known before computing: a
// formula with any of them reads anything.
struct FormulaReads {
  std::vector<Reference> areas;
  std::vector<std::string> names;
  bool readsAnything = false;
};
FormulaReads formulaReads(const Workbook& book, const Expr& tree, SheetId sheet, CellPos origin);

}  // namespace tallowin::engine
