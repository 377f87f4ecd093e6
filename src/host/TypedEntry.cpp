#include "host/TypedEntry.h"

#include "engine/Error.h"
#include "engine/NumberText.h"
#include "engine/TextUtil.h"
#include "host/EngineCall.h"
#include "host/Error.h"

namespace tallowin::host {
namespace {

// Names are looked up as the formula on `sheet` is computed: the sheet's
// own, else the workbook's.
bool hasUnknownNames(const engine::Expr& tree, const engine::Workbook& book, engine::SheetId sheet) {
  if (tree.kind == engine::Expr::Kind::Name &&
      !book.findName(tree.text, tree.sheet == engine::kNoSheet ? sheet : tree.sheet))
    return true;
  for (const engine::ExprPtr& child : tree.children)
    if (hasUnknownNames(*child, book, sheet)) return true;
  return false;
}

}  // namespace

Variant readTypedValue(std::string_view text) {
  if (text.empty()) return Variant();
  if (text.front() == '\'') return Variant(text.substr(1));
  if (auto number = engine::parseNumberText(text)) return Variant(*number);
  if (engine::equalsIgnoreAsciiCase(text, "TRUE")) return Variant(true);
  if (engine::equalsIgnoreAsciiCase(text, "FALSE")) return Variant(false);
  if (auto error = engine::parseErrorText(text)) return Variant(*error);
  return Variant(text);
}

engine::ExprPtr parseValueFormula(const engine::Workbook& book, std::string_view text, engine::CellPos origin,
                                  engine::SheetId sheet) {
  engine::checkPos(origin);
  const engine::ParsedFormula a1 = book.tryParseFormula(text, engine::Notation::A1, origin);
  if (a1.tree && !hasUnknownNames(*a1.tree, book, sheet)) return a1.tree;
  const engine::ParsedFormula r1c1 = book.tryParseFormula(text, engine::Notation::R1C1, origin);
  if (r1c1.tree && (!a1.tree || !hasUnknownNames(*r1c1.tree, book, sheet))) return r1c1.tree;
  if (a1.tree) return a1.tree;
  // Say why it cannot be read in the notation commands write most.
  return engineCall([&] { return book.parseFormula(text, engine::Notation::A1, origin); });
}

}  // namespace tallowin::host
