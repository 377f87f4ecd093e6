#include "engine/FormulaReads.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "engine/Workbook.h"

namespace tallowin::engine {
namespace {

// Functions whose result is a reference computed from values: what a
// formula calling them reads cannot be told from its text.
constexpr std::array<std::string_view, 2> kComputedReferences = {"INDIRECT", "OFFSET"};

std::optional<Reference> plainReference(const Expr& e, SheetId sheet, CellPos origin) {
  if (e.kind == Expr::Kind::Paren) return plainReference(*e.children[0], sheet, origin);
  if (e.kind != Expr::Kind::Ref) return std::nullopt;
  const auto area = resolveArea(e.ref, origin);
  if (!area) return std::nullopt;
  return Reference{e.sheet == kNoSheet ? sheet : e.sheet, *area};
}

// The references of a formula in `origin` as the evaluator resolves them,
// names followed into their formulas (each once for each sheet its
// unqualified references may mean).
class ReadsCollector {
 public:
  ReadsCollector(const Workbook& book, CellPos origin, std::vector<Reference>& reads, std::vector<std::string>& names,
                 bool& readsAnything)
      : book_(book), origin_(origin), reads_(reads), names_(names), readsAnything_(readsAnything) {}

  void walk(const Expr& e, SheetId sheet, int nameDepth = 0) {
    switch (e.kind) {
      case Expr::Kind::Ref:
        if (auto ref = plainReference(e, sheet, origin_)) {
          if (e.lastSheet == kNoSheet) {
            reads_.push_back(*ref);
          } else {
            for (SheetId one : book_.sheetsFromTo(ref->sheet, e.lastSheet)) reads_.push_back({one, ref->area});
          }
        }
        return;
      case Expr::Kind::Name: {
        names_.push_back(e.text);
        const DefinedName* name = book_.findName(e.text, e.sheet == kNoSheet ? sheet : e.sheet);
        if (!name || !name->formula) return;
        const SheetId base = name->sheet == kNoSheet ? sheet : name->sheet;
        const std::pair<const DefinedName*, SheetId> visit{name, base};
        if (std::find(visited_.begin(), visited_.end(), visit) != visited_.end()) return;
        if (nameDepth >= kMaxNameDepth) {
          readsAnything_ = true;
          return;
        }
        visited_.push_back(visit);
        walk(*name->formula, base, nameDepth + 1);
        return;
      }
      case Expr::Kind::Binary:
        // A:B between two references reads the box around both.
        if (e.binaryOp == BinaryOp::Range) {
          const auto left = plainReference(*e.children[0], sheet, origin_);
          const auto right = plainReference(*e.children[1], sheet, origin_);
          if (left && right && left->sheet == right->sheet)
            reads_.push_back({left->sheet, boundingArea(left->area, right->area)});
          else
            readsAnything_ = true;
        }
        break;
      case Expr::Kind::Call:
        if (std::find(kComputedReferences.begin(), kComputedReferences.end(), e.text) != kComputedReferences.end())
          readsAnything_ = true;
        break;
      default: break;
    }
    for (const ExprPtr& child : e.children) walk(*child, sheet, nameDepth);
  }

 private:
  const Workbook& book_;
  CellPos origin_;
  std::vector<Reference>& reads_;
  std::vector<std::string>& names_;
  bool& readsAnything_;
  std::vector<std::pair<const DefinedName*, SheetId>> visited_;
};

}  // namespace

FormulaReads formulaReads(const Workbook& book, const Expr& tree, SheetId sheet, CellPos origin) {
  FormulaReads reads;
  ReadsCollector(book, origin, reads.areas, reads.names, reads.readsAnything).walk(tree, sheet);
  return reads;
}

}  // namespace tallowin::engine
