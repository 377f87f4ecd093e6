#include "engine/FunctionUse.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "engine/Functions.h"
#include "engine/TextUtil.h"
#include "engine/Workbook.h"

namespace tallowin::engine {
namespace {

// The function's own name: "TEXTBEFORE" of "_xlfn.TEXTBEFORE", "SORT" of
// "_xlfn._xlws.SORT".
std::string_view withoutPrefixes(std::string_view name) {
  while (name.size() > 6 && name[0] == '_' &&
         (equalsIgnoreAsciiCase(name.substr(0, 6), "_xlfn.") || equalsIgnoreAsciiCase(name.substr(0, 6), "_xlws.")))
    name.remove_prefix(6);
  return name;
}

class LackingFunctions {
 public:
  void walk(const Expr& e) {
    // A filled-down column shares one tree: each tree is looked into once.
    if (!seen_.insert(&e).second) return;
    if (e.kind == Expr::Kind::Call && !findFunction(e.text)) lacking_.insert(std::string(withoutPrefixes(e.text)));
    for (const ExprPtr& child : e.children) walk(*child);
  }
  std::vector<std::string> names() const { return {lacking_.begin(), lacking_.end()}; }

 private:
  std::set<const Expr*> seen_;
  std::set<std::string> lacking_;
};

}  // namespace

std::vector<std::string> functionsLacking(const Workbook& book) {
  LackingFunctions found;
  for (std::size_t i = 0; i < book.sheetCount(); ++i) {
    const Sheet& sheet = book.sheet(i);
    const auto used = sheet.usedArea();
    if (!used) continue;
    sheet.forEachCell(*used, [&](CellPos, const Cell& cell) {
      if (cell.formula) found.walk(*cell.formula);
    });
  }
  for (const DefinedName& name : book.names())
    if (name.formula) found.walk(*name.formula);
  return found.names();
}

}  // namespace tallowin::engine
