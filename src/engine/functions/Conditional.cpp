// COUNTIF, SUMIF, AVERAGEIF and their several-criteria kin (COUNTIFS,
// SUMIFS, AVERAGEIFS, MAXIFS, MINIFS) over the shared criteria matcher.
#include "engine/functions/Conditional.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Coercion.h"
#include "engine/functions/Criteria.h"

namespace tallowin::engine::functions {
namespace {

// The range argument: a reference, else the argument's error, else #VALUE!.
std::variant<Reference, ErrorCode> rangeArg(CallArgs& args, std::size_t i) {
  if (auto ref = args.reference(i)) return *ref;
  const Value v = args.scalar(i);
  return v.isError() ? v.asError() : ErrorCode::Value;
}

// The sum and count of the numbers of the cells whose partner in the range
// meets the criterion: SUMIF(range, criteria, [sum_range]) and AVERAGEIF.
struct MatchedNumbers {
  double sum = 0;
  double count = 0;
  std::optional<ErrorCode> error;
};

std::variant<MatchedNumbers, ErrorCode> matchedNumbers(Evaluator& evaluator, CallArgs& args) {
  const auto range = rangeArg(args, 0);
  if (const auto* error = std::get_if<ErrorCode>(&range)) return *error;
  const Reference& criteriaRange = std::get<Reference>(range);
  Reference values = criteriaRange;
  if (args.size() > 2 && !args.isMissing(2)) {
    const auto given = rangeArg(args, 2);
    if (const auto* error = std::get_if<ErrorCode>(&given)) return *error;
    values = std::get<Reference>(given);
    values.area = sameSizeFrom(values.area, criteriaRange.area);
  }
  const Criterion criterion(args.scalar(1));
  MatchedNumbers matched;
  forEachMatchingValue(evaluator, criteriaRange, values, criterion, [&](const Value& v) {
    if (v.isNumber()) {
      matched.sum += v.asNumber();
      ++matched.count;
    } else if (v.isError() && !matched.error) {
      matched.error = v.asError();
    }
  });
  if (matched.error) return *matched.error;
  return matched;
}

// ---- several criteria ----

// One range and its criterion of COUNTIFS, SUMIFS and the like.
struct CriteriaPair {
  Reference range;
  Criterion criterion;
};

// The (range, criteria) pairs from argument `first` on. Every range must have
// the size of `shape` (the first range, or the range of values): #VALUE!
// otherwise, as for a range left without its criteria.
std::variant<std::vector<CriteriaPair>, ErrorCode> criteriaPairs(CallArgs& args, std::size_t first, const Area* shape) {
  if ((args.size() - first) % 2 != 0) return ErrorCode::Value;
  std::vector<CriteriaPair> pairs;
  for (std::size_t i = first; i < args.size(); i += 2) {
    const auto range = rangeArg(args, i);
    if (const auto* error = std::get_if<ErrorCode>(&range)) return *error;
    const Reference& ref = std::get<Reference>(range);
    const Area& like = shape ? *shape : pairs.empty() ? ref.area : pairs.front().range.area;
    if (ref.area.rowCount() != like.rowCount() || ref.area.colCount() != like.colCount()) return ErrorCode::Value;
    pairs.push_back({ref, Criterion(args.scalar(i + 1))});
  }
  return pairs;
}

// Whether the cells at (row, col) from the top left of every pair's range
// all meet their criteria.
bool allMatchAt(Evaluator& evaluator, const std::vector<CriteriaPair>& pairs, std::int32_t row, std::int32_t col) {
  return std::all_of(pairs.begin(), pairs.end(), [&](const CriteriaPair& pair) {
    const Value& tested =
        evaluator.cellValue(pair.range.sheet, {pair.range.area.top + row, pair.range.area.left + col});
    return tested.isEmpty() ? pair.criterion.matchesBlank() : pair.criterion.matches(tested);
  });
}

// How many positions meet every criterion. Only positions where some range
// holds a value are tested one by one; at all the others every range is
// blank, so they count together when every criterion takes blanks.
double countAllMatching(Evaluator& evaluator, const std::vector<CriteriaPair>& pairs) {
  if (pairs.size() == 1) return countMatches(evaluator, pairs.front().range, pairs.front().criterion);
  std::vector<std::pair<std::int32_t, std::int32_t>> held;
  for (const CriteriaPair& pair : pairs) {
    evaluator.forEachValue(pair.range, [&](CellPos pos, const Value&) {
      held.emplace_back(pos.row - pair.range.area.top, pos.col - pair.range.area.left);
    });
  }
  std::sort(held.begin(), held.end());
  held.erase(std::unique(held.begin(), held.end()), held.end());
  double matched = 0;
  for (const auto& [row, col] : held)
    if (allMatchAt(evaluator, pairs, row, col)) ++matched;
  const bool blanksMatch =
      std::all_of(pairs.begin(), pairs.end(), [](const CriteriaPair& pair) { return pair.criterion.matchesBlank(); });
  if (blanksMatch)
    matched += static_cast<double>(pairs.front().range.area.cellCount()) - static_cast<double>(held.size());
  return matched;
}

// The numbers of the range of values (argument 0) whose position meets every
// criterion: SUMIFS(values, range, criteria, ...) and its kin. Texts and
// booleans among them are passed over; an error among them is the result.
struct MatchedSummary {
  double sum = 0;
  double count = 0;
  double min = std::numeric_limits<double>::infinity();
  double max = -std::numeric_limits<double>::infinity();
};

std::variant<MatchedSummary, ErrorCode> matchedSummary(Evaluator& evaluator, CallArgs& args) {
  const auto given = rangeArg(args, 0);
  if (const auto* error = std::get_if<ErrorCode>(&given)) return *error;
  const Reference& values = std::get<Reference>(given);
  auto pairs = criteriaPairs(args, 1, &values.area);
  if (const auto* error = std::get_if<ErrorCode>(&pairs)) return *error;
  const auto& criteria = std::get<std::vector<CriteriaPair>>(pairs);
  MatchedSummary summary;
  std::optional<ErrorCode> firstError;
  evaluator.forEachValue(values, [&](CellPos pos, const Value& v) {
    if (!(v.isNumber() || v.isError()) || firstError) return;
    if (!allMatchAt(evaluator, criteria, pos.row - values.area.top, pos.col - values.area.left)) return;
    if (v.isError()) {
      firstError = v.asError();
      return;
    }
    summary.sum += v.asNumber();
    ++summary.count;
    summary.min = std::min(summary.min, v.asNumber());
    summary.max = std::max(summary.max, v.asNumber());
  });
  if (firstError) return *firstError;
  return summary;
}

template <class F>
Value fromMatchedSummary(Evaluator& evaluator, CallArgs& args, F&& f) {
  const auto summary = matchedSummary(evaluator, args);
  if (const auto* error = std::get_if<ErrorCode>(&summary)) return Value(*error);
  return f(std::get<MatchedSummary>(summary));
}

}  // namespace

EvalResult countIfs(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  const auto pairs = criteriaPairs(args, 0, nullptr);
  if (const auto* error = std::get_if<ErrorCode>(&pairs)) return Value(*error);
  return Value(countAllMatching(evaluator, std::get<std::vector<CriteriaPair>>(pairs)));
}

EvalResult sumIfs(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return fromMatchedSummary(evaluator, args, [](const MatchedSummary& s) { return numberResult(s.sum); });
}

EvalResult averageIfs(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return fromMatchedSummary(evaluator, args, [](const MatchedSummary& s) {
    return s.count == 0 ? Value(ErrorCode::Div0) : numberResult(s.sum / s.count);
  });
}

// No matching number gives 0, as MAX of nothing does.
EvalResult maxIfs(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return fromMatchedSummary(evaluator, args, [](const MatchedSummary& s) { return Value(s.count == 0 ? 0.0 : s.max); });
}

EvalResult minIfs(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return fromMatchedSummary(evaluator, args, [](const MatchedSummary& s) { return Value(s.count == 0 ? 0.0 : s.min); });
}

EvalResult countIf(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  const auto range = rangeArg(args, 0);
  if (const auto* error = std::get_if<ErrorCode>(&range)) return Value(*error);
  return Value(countMatches(evaluator, std::get<Reference>(range), Criterion(args.scalar(1))));
}

EvalResult sumIf(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  const auto matched = matchedNumbers(evaluator, args);
  if (const auto* error = std::get_if<ErrorCode>(&matched)) return Value(*error);
  return numberResult(std::get<MatchedNumbers>(matched).sum);
}

EvalResult averageIf(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  const auto matched = matchedNumbers(evaluator, args);
  if (const auto* error = std::get_if<ErrorCode>(&matched)) return Value(*error);
  const MatchedNumbers& numbers = std::get<MatchedNumbers>(matched);
  if (numbers.count == 0) return Value(ErrorCode::Div0);
  return numberResult(numbers.sum / numbers.count);
}

}  // namespace tallowin::engine::functions
