#include "files/xlsx/FormulaXml.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/Functions.h"
#include "engine/Reference.h"
#include "engine/TextUtil.h"

namespace tallowin::files::xlsx {
namespace {

// Functions added to the spreadsheet after the file format's first version;
// the file writes them with "_xlfn." so older programs show #NAME? instead
// of misreading them. Sorted, for binary search.
constexpr std::array<std::string_view, 49> kPrefixedFunctions = {
    "AGGREGATE",
    "BETA.DIST",
    "BINOM.DIST",
    "CEILING.MATH",
    "CEILING.PRECISE",
    "CHISQ.DIST",
    "CONCAT",
    "COVARIANCE.P",
    "COVARIANCE.S",
    "DAYS",
    "EXPON.DIST",
    "F.DIST",
    "FLOOR.MATH",
    "FLOOR.PRECISE",
    "FORECAST.LINEAR",
    "FORMULATEXT",
    "GAMMA.DIST",
    "IFNA",
    "IFS",
    "ISFORMULA",
    "ISOWEEKNUM",
    "MAXIFS",
    "MINIFS",
    "MODE.MULT",
    "MODE.SNGL",
    "NORM.DIST",
    "NORM.INV",
    "NORM.S.DIST",
    "NORM.S.INV",
    "NUMBERVALUE",
    "PERCENTILE.EXC",
    "PERCENTILE.INC",
    "PERCENTRANK.EXC",
    "PERCENTRANK.INC",
    "QUARTILE.EXC",
    "QUARTILE.INC",
    "RANK.AVG",
    "RANK.EQ",
    "STDEV.P",
    "STDEV.S",
    "SWITCH",
    "T.TEST",
    "TEXTJOIN",
    "UNICHAR",
    "UNICODE",
    "VAR.P",
    "VAR.S",
    "XLOOKUP",
    "XOR",
};

static_assert(std::is_sorted(kPrefixedFunctions.begin(), kPrefixedFunctions.end()));

bool anyPrefixed(const engine::Expr& tree) {
  if (tree.kind == engine::Expr::Kind::Call && needsFunctionPrefix(tree.text)) return true;
  return std::any_of(tree.children.begin(), tree.children.end(),
                     [](const engine::ExprPtr& child) { return anyPrefixed(*child); });
}

// A copy of the tree with the prefixed function names; the printer writes a
// call's name as the tree holds it.
engine::ExprPtr withPrefixes(const engine::ExprPtr& tree) {
  if (!anyPrefixed(*tree)) return tree;
  auto copy = std::make_shared<engine::Expr>(*tree);
  if (copy->kind == engine::Expr::Kind::Call && needsFunctionPrefix(copy->text)) copy->text = "_xlfn." + copy->text;
  for (engine::ExprPtr& child : copy->children) child = withPrefixes(child);
  return copy;
}

bool startsWithCaseless(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && engine::equalsIgnoreAsciiCase(text.substr(0, prefix.size()), prefix);
}

// The upper-case name a call starts with ("RANK.EQ" of "rank.eq(A1,...").
std::string functionAfterPrefix(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() && engine::isNameChar(text[end])) ++end;
  return engine::toUpperAscii(text.substr(0, end));
}

}  // namespace

bool needsFunctionPrefix(std::string_view upperName) {
  return std::binary_search(kPrefixedFunctions.begin(), kPrefixedFunctions.end(), upperName);
}

std::string formulaForFile(const engine::Workbook& book, const engine::Expr& tree, engine::CellPos origin) {
  if (!anyPrefixed(tree)) return book.printFormula(tree, engine::Notation::A1, origin);
  const engine::ExprPtr prefixed = withPrefixes(std::make_shared<engine::Expr>(tree));
  return book.printFormula(*prefixed, engine::Notation::A1, origin);
}

std::string formulaFromFile(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      // A text or a quoted sheet name, its quote doubled inside: copied as it is.
      const std::size_t start = i++;
      while (i < text.size()) {
        if (text[i] == c) {
          if (i + 1 < text.size() && text[i + 1] == c) {
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        ++i;
      }
      out.append(text.substr(start, i - start));
      continue;
    }
    // LibreOffice writes a union of references (A1:B2~D1:E2) with its own
    // operator; the spreadsheet's is the comma.
    if (c == '~') {
      out += ',';
      ++i;
      continue;
    }
    const bool tokenStart = out.empty() || !engine::isNameChar(out.back());
    if (c == '_' && tokenStart) {
      const std::string_view rest = text.substr(i);
      if ((startsWithCaseless(rest, "_xlfn.") || startsWithCaseless(rest, "_xlws.")) &&
          engine::findFunction(functionAfterPrefix(rest.substr(6)))) {
        i += 6;
        continue;
      }
    }
    out += c;
    ++i;
  }
  return out;
}

}  // namespace tallowin::files::xlsx
