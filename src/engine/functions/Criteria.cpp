#include "engine/functions/Criteria.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "engine/Coercion.h"
#include "engine/NumberText.h"
#include "engine/TextUtil.h"
#include "engine/functions/TextMatch.h"

namespace tallowin::engine::functions {
namespace {

// The operand text of a criterion as the value it stands for: a number,
// TRUE/FALSE, an error's text, or else the text itself.
Value operandValue(std::string_view text) {
  if (auto number = parseNumberText(text)) return Value(*number);
  if (equalsIgnoreAsciiCase(text, "TRUE")) return Value(true);
  if (equalsIgnoreAsciiCase(text, "FALSE")) return Value(false);
  if (auto error = parseErrorText(text)) return Value(*error);
  return Value(text);
}

}  // namespace

Criterion::Criterion(const Value& criteria) {
  if (criteria.isEmpty()) {
    operand_ = Value(0.0);
  } else if (!criteria.isText()) {
    operand_ = criteria;
  } else {
    // Longer operators first, so "<=" is not read as "<".
    static constexpr std::array<std::pair<std::string_view, Op>, 6> kOperators{
        {{"<=", Op::Le}, {">=", Op::Ge}, {"<>", Op::Ne}, {"<", Op::Lt}, {">", Op::Gt}, {"=", Op::Eq}}};
    std::string_view text = criteria.asText();
    bool hasOperator = false;
    for (const auto& [token, op] : kOperators) {
      if (text.starts_with(token)) {
        op_ = op;
        text.remove_prefix(token.size());
        hasOperator = true;
        break;
      }
    }
    if (text.empty()) {
      // "", "=" and "<>" are about blank cells; "<" and ">" compare with "".
      const bool aboutBlanks = op_ == Op::Eq || op_ == Op::Ne;
      operand_ = aboutBlanks ? Value() : Value(std::string());
      emptyTextIsBlank_ = !hasOperator;
    } else {
      operand_ = operandValue(text);
      if (operand_.isText()) {
        foldedText_ = foldCase(operand_.asText());
        wildcards_ = (op_ == Op::Eq || op_ == Op::Ne) && hasWildcards(foldedText_);
      }
    }
  }
  matchesBlank_ = operand_.isEmpty() ? op_ == Op::Eq : op_ == Op::Ne;
}

bool Criterion::equals(const Value& cell) const {
  switch (operand_.kind()) {
    case ValueKind::Empty: return emptyTextIsBlank_ && cell.isText() && cell.asText().empty();
    case ValueKind::Number:
      if (cell.isNumber()) return cell.asNumber() == operand_.asNumber();
      if (cell.isText()) {
        const auto number = parseNumberText(cell.asText());
        return number && *number == operand_.asNumber();
      }
      return false;
    case ValueKind::Text: return cell.isText() && textMatches(cell.asText(), foldedText_, wildcards_);
    case ValueKind::Boolean: return cell.isBoolean() && cell.asBoolean() == operand_.asBoolean();
    case ValueKind::Error: return cell.isError() && cell.asError() == operand_.asError();
  }
  return false;
}

bool Criterion::ordered(int comparison) const {
  switch (op_) {
    case Op::Lt: return comparison < 0;
    case Op::Le: return comparison <= 0;
    case Op::Gt: return comparison > 0;
    case Op::Ge: return comparison >= 0;
    default: return false;
  }
}

bool Criterion::matches(const Value& cell) const {
  if (op_ == Op::Eq) return equals(cell);
  if (op_ == Op::Ne) return !equals(cell);
  if (operand_.isError() || cell.kind() != operand_.kind()) return false;
  if (operand_.isText()) return ordered(foldCase(cell.asText()).compare(foldedText_));
  return ordered(compareValues(cell, operand_));
}

double countMatches(Evaluator& evaluator, const Reference& ref, const Criterion& criterion) {
  if (criterion.isNumberComparison()) {
    // Only numbers can match, and an ordered comparison with one bound
    // matches a run at one end of the sorted numbers: two binary searches in
    // the range's cached sorted numbers, shared by every criterion over it.
    const std::vector<double>& sorted = evaluator.sortedNumbers(ref);
    if (sorted.empty()) return 0;
    const auto matchesNumber = [&](double n) { return criterion.matches(Value(n)); };
    if (matchesNumber(sorted.front()))
      return static_cast<double>(std::partition_point(sorted.begin(), sorted.end(), matchesNumber) - sorted.begin());
    const auto firstMatch =
        std::partition_point(sorted.begin(), sorted.end(), [&](double n) { return !matchesNumber(n); });
    return static_cast<double>(sorted.end() - firstMatch);
  }
  double matched = 0;
  double nonBlank = 0;
  evaluator.forEachValue(ref, [&](CellPos, const Value& value) {
    ++nonBlank;
    if (criterion.matches(value)) ++matched;
  });
  if (criterion.matchesBlank()) matched += static_cast<double>(ref.area.cellCount()) - nonBlank;
  return matched;
}

Area sameSizeFrom(const Area& like, const Area& range) {
  const auto bottom = std::min<std::int64_t>(std::int64_t{like.top} + range.rowCount() - 1, kMaxRows);
  const auto right = std::min<std::int64_t>(std::int64_t{like.left} + range.colCount() - 1, kMaxCols);
  return Area{like.top, like.left, static_cast<std::int32_t>(bottom), static_cast<std::int32_t>(right)};
}

}  // namespace tallowin::engine::functions
