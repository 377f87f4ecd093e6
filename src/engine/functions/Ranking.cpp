// RANK, RANK.EQ, RANK.AVG and PERCENTRANK (.INC, .EXC) over sorted numbers. A class's
// rank column is 997 RANK formulas over one range: the sort is done once
// (Evaluator::sortedNumbers, cached per generation) and each formula costs
// two binary searches.
#include "engine/functions/Ranking.h"

#include <algorithm>

#include "engine/Coercion.h"
#include "engine/functions/ArgNumbers.h"
#include "engine/functions/Rounding.h"

namespace tallowin::engine::functions {
namespace {

constexpr std::int64_t kDefaultSignificance = 3;
constexpr std::int64_t kMaxSignificance = 400;  // more digits than any double has

// Where `x` stands in the sorted numbers of the second argument: the index
// of its first occurrence and how often it occurs; or the error to give.
struct Standing {
  std::size_t below = 0;  // numbers smaller than x
  std::size_t ties = 0;   // numbers equal to x
  std::size_t total = 0;
};

std::variant<Standing, ErrorCode> standingOf(Evaluator& evaluator, CallArgs& args) {
  const Value x = args.scalar(0);
  if (x.isError()) return x.asError();
  if (x.isEmpty()) return ErrorCode::NA;  // a student without a mark has no rank
  const auto number = toNumber(x);
  if (const auto* error = std::get_if<ErrorCode>(&number)) return *error;
  const auto ref = args.reference(1);
  if (!ref) {
    const Value v = args.scalar(1);
    return v.isError() ? v.asError() : ErrorCode::Value;
  }
  const std::vector<double>& sorted = evaluator.sortedNumbers(*ref);
  const auto [first, last] = std::equal_range(sorted.begin(), sorted.end(), std::get<double>(number));
  if (first == last) return ErrorCode::NA;
  return Standing{static_cast<std::size_t>(first - sorted.begin()), static_cast<std::size_t>(last - first),
                  sorted.size()};
}

// The third argument: 0 or omitted ranks the largest first, anything else
// the smallest first.
std::variant<bool, ErrorCode> ascendingArg(CallArgs& args) {
  if (args.size() < 3) return false;
  const NumberOrError order = numberArg(args, 2);
  if (const auto* error = std::get_if<ErrorCode>(&order)) return *error;
  return std::get<double>(order) != 0.0;
}

// The best rank a number shares with its ties, and the worst.
Value rankOf(Evaluator& evaluator, CallArgs& args, bool averageTies) {
  const auto standing = standingOf(evaluator, args);
  if (const auto* error = std::get_if<ErrorCode>(&standing)) return Value(*error);
  const auto ascending = ascendingArg(args);
  if (const auto* error = std::get_if<ErrorCode>(&ascending)) return Value(*error);
  const Standing& s = std::get<Standing>(standing);
  const std::size_t best = std::get<bool>(ascending) ? s.below + 1 : s.total - (s.below + s.ties) + 1;
  const double tiesBeyondBest = averageTies ? static_cast<double>(s.ties - 1) / 2 : 0.0;
  return Value(static_cast<double>(best) + tiesBeyondBest);
}

// The numbers of PERCENTRANK's first argument, sorted ascending.
std::variant<std::vector<double>, ErrorCode> sortedArrayArg(Evaluator& evaluator, CallArgs& args) {
  if (auto ref = args.reference(0)) return evaluator.sortedNumbers(*ref);
  NumbersOrError numbers = collectNumbers(evaluator, args, 0, 1);
  if (auto* xs = std::get_if<std::vector<double>>(&numbers)) std::sort(xs->begin(), xs->end());
  return numbers;
}

// Where x stands among the sorted numbers as a 0-based position, counting
// the numbers below it and interpolating between the two neighbours when x is
// not among them. x lies within the numbers.
double positionAmong(const std::vector<double>& sorted, double x) {
  const auto at = std::lower_bound(sorted.begin(), sorted.end(), x);
  const auto index = static_cast<double>(at - sorted.begin());
  if (*at == x) return index;
  const double lowerValue = *(at - 1);
  return index - 1 + (x - lowerValue) / (*at - lowerValue);
}

enum class Ends { Inclusive, Exclusive };

// PERCENTRANK(array, x, [significance 3]) in its two forms: truncated, not
// rounded, to the significance's number of digits; #N/A when x lies outside
// the numbers. The inclusive form puts the smallest at 0 and the largest at
// 1, the exclusive one at 1/(n+1) and n/(n+1).
Value percentRankOf(Evaluator& evaluator, CallArgs& args, Ends ends) {
  const auto numbers = sortedArrayArg(evaluator, args);
  if (const auto* error = std::get_if<ErrorCode>(&numbers)) return Value(*error);
  const NumberOrError x = numberArg(args, 1);
  if (const auto* error = std::get_if<ErrorCode>(&x)) return Value(*error);
  std::int64_t significance = kDefaultSignificance;
  if (args.size() > 2) {
    const IntegerOrError given = integerArg(args, 2);
    if (const auto* error = std::get_if<ErrorCode>(&given)) return Value(*error);
    significance = std::get<std::int64_t>(given);
  }
  if (significance < 1) return Value(ErrorCode::Num);
  const auto& sorted = std::get<std::vector<double>>(numbers);
  if (sorted.empty()) return Value(ErrorCode::Num);
  const double value = std::get<double>(x);
  if (value < sorted.front() || value > sorted.back()) return Value(ErrorCode::NA);
  const auto n = static_cast<double>(sorted.size());
  const double position = positionAmong(sorted, value);
  double fraction = 0;
  if (ends == Ends::Exclusive)
    fraction = (position + 1) / (n + 1);
  else
    fraction = sorted.size() == 1 ? 1.0 : position / (n - 1);
  const int digits = static_cast<int>(std::min(significance, kMaxSignificance));
  return numberResult(roundDecimal(fraction, digits, RoundingMode::TowardZero));
}

}  // namespace

EvalResult rankEq(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) { return rankOf(evaluator, args, false); }

EvalResult rankAvg(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) { return rankOf(evaluator, args, true); }

EvalResult percentRank(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return percentRankOf(evaluator, args, Ends::Inclusive);
}

EvalResult percentRankExc(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return percentRankOf(evaluator, args, Ends::Exclusive);
}

}  // namespace tallowin::engine::functions
