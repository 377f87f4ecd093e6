#include "engine/functions/XLookup.h"

#include <optional>
#include <string>

#include "engine/Array.h"
#include "engine/Coercion.h"
#include "engine/functions/ArgNumbers.h"
#include "engine/functions/TextMatch.h"

namespace tallowin::engine::functions {
namespace {

enum class MatchMode { Exact, NextSmaller, NextLarger, Wildcard };

std::optional<MatchMode> matchModeOf(std::int64_t n) {
  switch (n) {
    case 0: return MatchMode::Exact;
    case -1: return MatchMode::NextSmaller;
    case 1: return MatchMode::NextLarger;
    case 2: return MatchMode::Wildcard;
    default: return std::nullopt;
  }
}

// The position (from 0) of the key among the values, visited from the last
// when `backwards`: an equal value first; else, for the next smaller or
// larger, the closest value of the key's kind on that side.
std::optional<std::size_t> findKey(const std::vector<Value>& values, const Value& key, MatchMode mode, bool backwards) {
  std::string folded;
  if (key.isText()) folded = foldCase(key.asText());
  const bool wildcards = mode == MatchMode::Wildcard && hasWildcards(folded);
  std::optional<std::size_t> closest;
  for (std::size_t step = 0; step < values.size(); ++step) {
    const std::size_t i = backwards ? values.size() - 1 - step : step;
    const Value& v = values[i];
    if (v.kind() != key.kind()) continue;
    if (v.isText() ? textMatches(v.asText(), folded, wildcards) : compareValues(v, key) == 0) return i;
    if (mode != MatchMode::NextSmaller && mode != MatchMode::NextLarger) continue;
    const int side = compareValues(v, key);
    if ((mode == MatchMode::NextSmaller) != (side < 0)) continue;
    if (!closest) {
      closest = i;
      continue;
    }
    const int better = compareValues(v, values[*closest]);
    if (mode == MatchMode::NextSmaller ? better > 0 : better < 0) closest = i;
  }
  return closest;
}

// Line i (from 0) of the results, across the lookup's direction: a reference
// stays a reference (XLOOKUP can end a range), an array gives an array.
EvalResult lineOf(Evaluator& evaluator, const EvalResult& results, bool down, std::size_t i) {
  const auto at = static_cast<std::int32_t>(i);
  if (const auto* ref = std::get_if<Reference>(&results)) {
    const Area& a = ref->area;
    return Reference{ref->sheet, down ? Area{a.top + at, a.left, a.top + at, a.right}
                                      : Area{a.top, a.left + at, a.bottom, a.left + at}};
  }
  const ArrayPtr array = evaluator.toArray(results);
  auto line = std::make_shared<Array>(down ? 1 : array->rows, down ? array->cols : 1);
  for (std::int32_t k = 0; k < static_cast<std::int32_t>(line->size()); ++k)
    line->values[static_cast<std::size_t>(k)] = down ? array->at(at, k) : array->at(k, at);
  return ArrayPtr(std::move(line));
}

std::pair<std::int64_t, std::int64_t> shapeOf(Evaluator& evaluator, const EvalResult& result) {
  if (const auto* ref = std::get_if<Reference>(&result)) return {ref->area.rowCount(), ref->area.colCount()};
  const ArrayPtr array = evaluator.toArray(result);
  return {array->rows, array->cols};
}

}  // namespace

EvalResult xlookup(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  const Value key = args.scalar(0);
  if (key.isError()) return key;
  const IntegerOrError mode = args.size() > 4 && !args.isMissing(4) ? integerArg(args, 4) : std::int64_t{0};
  if (const auto* error = std::get_if<ErrorCode>(&mode)) return Value(*error);
  const IntegerOrError search = args.size() > 5 && !args.isMissing(5) ? integerArg(args, 5) : std::int64_t{1};
  if (const auto* error = std::get_if<ErrorCode>(&search)) return Value(*error);
  const auto matchMode = matchModeOf(std::get<std::int64_t>(mode));
  const std::int64_t searchMode = std::get<std::int64_t>(search);
  if (!matchMode || !(searchMode == 1 || searchMode == -1 || searchMode == 2 || searchMode == -2))
    return Value(ErrorCode::Value);

  const EvalResult& lookupArg = args[1];
  const EvalResult& resultsArg = args[2];
  for (const EvalResult* arg : {&lookupArg, &resultsArg})
    if (const auto* v = std::get_if<Value>(arg); v && v->isError()) return *v;
  const auto [rows, cols] = shapeOf(evaluator, lookupArg);
  if (rows > 1 && cols > 1) return Value(ErrorCode::Value);
  const bool down = cols == 1 && rows > 1;
  const auto [resultRows, resultCols] = shapeOf(evaluator, resultsArg);
  if ((down ? resultRows : resultCols) != (down ? rows : cols)) return Value(ErrorCode::Value);

  // A sorted search finds what a search from the first (ascending) or the
  // last (descending) value finds, for values sorted that way.
  const auto found = findKey(evaluator.toArray(lookupArg)->values, key, *matchMode, searchMode == -1);
  if (!found) {
    if (args.size() > 3 && !args.isMissing(3)) return args[3];
    return Value(ErrorCode::NA);
  }
  return lineOf(evaluator, resultsArg, down, *found);
}

}  // namespace tallowin::engine::functions
