#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/Expr.h"
#include "engine/Grid.h"
#include "engine/StructureEdit.h"

namespace tallowin::engine {

// Rewrites formula trees for one structure edit so that every reference names
// the same cells afterwards (StructureEdit::adjustArea), seen from where the
// formula's cell is after the edit. A tree is copied only where something in
// it changes; otherwise the same tree comes back, so cells keep sharing it.
//
// One adjuster serves one edit and remembers what it has done: when a tree's
// result can only depend on how far its cell moves (its references to the
// edited sheet are absolute along the edit), cells that share the tree and
// move alike get one rewritten tree, built once.
class ReferenceAdjuster {
 public:
  explicit ReferenceAdjuster(const StructureEdit& edit);

  // The tree of a formula that was in `from` of `formulaSheet` and is in `to`
  // after the edit. References without a sheet mean `formulaSheet`.
  ExprPtr adjust(const ExprPtr& tree, SheetId formulaSheet, CellPos from, CellPos to);

 private:
  // What one walk learns of a tree, for the trees that come again.
  struct Profile {
    ExprPtr tree;                                     // keeps the key's address from being reused
    bool movesAlike = true;                           // the result depends only on how far the cell moves
    std::int32_t minRowOffset = 0, maxRowOffset = 0;  // relative coordinates used
    std::int32_t minColOffset = 0, maxColOffset = 0;
    bool resolvesFrom(CellPos origin) const;
  };
  struct Key {
    const Expr* tree;
    SheetId sheet;
    std::int32_t shift;  // how far the cell moves along the edit (0 for the profile)
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Walk {
    SheetId formulaSheet;
    CellPos from, to;
    Profile* profile;  // filled in when set
  };

  ExprPtr rewrite(const ExprPtr& node, const Walk& walk) const;
  ExprPtr rewriteRef(const ExprPtr& node, const Walk& walk) const;
  void learn(const Expr& ref, const Walk& walk) const;

  StructureEdit edit_;
  StructureEdit::Axis axis_;
  bool wholeBand_;
  std::unordered_map<Key, Profile, KeyHash> profiles_;
  std::unordered_map<Key, ExprPtr, KeyHash> results_;
};

}  // namespace tallowin::engine
