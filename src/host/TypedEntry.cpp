#include "host/TypedEntry.h"

#include "engine/Error.h"
#include "engine/NumberText.h"
#include "engine/TextUtil.h"
#include "host/Error.h"

namespace tallowin::host {
namespace {

bool hasUnknownNames(const engine::Expr& tree, const engine::Workbook& book) {
  if (tree.kind == engine::Expr::Kind::Name && !book.findName(tree.text)) return true;
  for (const engine::ExprPtr& child : tree.children)
    if (hasUnknownNames(*child, book)) return true;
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

engine::ExprPtr parseValueFormula(const engine::Workbook& book, std::string_view text, engine::CellPos origin) {
  engine::ExprPtr a1;
  std::string a1Problem;
  try {
    a1 = book.parseFormula(text, engine::Notation::A1, origin);
    if (!hasUnknownNames(*a1, book)) return a1;
  } catch (const engine::EngineError& e) {
    a1Problem = e.what();
  }
  try {
    engine::ExprPtr r1c1 = book.parseFormula(text, engine::Notation::R1C1, origin);
    if (!a1 || !hasUnknownNames(*r1c1, book)) return r1c1;
  } catch (const engine::EngineError&) {
  }
  if (a1) return a1;
  throw Error(kRefused, a1Problem);
}

}  // namespace tallowin::host
