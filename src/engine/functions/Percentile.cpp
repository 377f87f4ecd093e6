#include "engine/functions/Percentile.h"

#include <algorithm>
#include <cmath>

#include "engine/functions/ArgNumbers.h"

namespace tallowin::engine::functions {
namespace {

enum class Ends { Inclusive, Exclusive };

// The value at fraction k of the sorted numbers, interpolated between the
// two neighbours; #NUM! when k falls outside what the form allows.
Value valueAtFraction(std::vector<double>& xs, double k, Ends ends) {
  if (xs.empty() || k < 0 || k > 1) return Value(ErrorCode::Num);
  const auto n = static_cast<double>(xs.size());
  const double position = ends == Ends::Inclusive ? k * (n - 1) : k * (n + 1) - 1;  // 0-based
  if (position < 0 || position > n - 1) return Value(ErrorCode::Num);
  std::sort(xs.begin(), xs.end());
  const auto lower = static_cast<std::size_t>(std::floor(position));
  const double fraction = position - static_cast<double>(lower);
  if (fraction == 0) return Value(xs[lower]);
  return numberResult(xs[lower] + fraction * (xs[lower + 1] - xs[lower]));
}

// f(numbers, k) with the numbers of argument 0 and argument 1 as a number.
template <class F>
Value withNumbersAndK(Evaluator& evaluator, CallArgs& args, F&& f) {
  NumbersOrError numbers = collectNumbers(evaluator, args, 0, 1);
  if (const auto* error = std::get_if<ErrorCode>(&numbers)) return Value(*error);
  const NumberOrError k = numberArg(args, 1);
  if (const auto* error = std::get_if<ErrorCode>(&k)) return Value(*error);
  return f(std::get<std::vector<double>>(numbers), std::get<double>(k));
}

// Quartile q (truncated) is the percentile q/4; the form says which q exist.
Value quartile(Evaluator& evaluator, CallArgs& args, Ends ends) {
  return withNumbersAndK(evaluator, args, [&](std::vector<double>& xs, double q) {
    const double whole = std::trunc(q);
    const double lowest = ends == Ends::Inclusive ? 0 : 1;
    const double highest = ends == Ends::Inclusive ? 4 : 3;
    if (whole < lowest || whole > highest) return Value(ErrorCode::Num);
    return valueAtFraction(xs, whole / 4, ends);
  });
}

}  // namespace

EvalResult percentileInc(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return withNumbersAndK(evaluator, args,
                         [](std::vector<double>& xs, double k) { return valueAtFraction(xs, k, Ends::Inclusive); });
}

// The exclusive form has no 0th or 100th percentile even for many numbers.
EvalResult percentileExc(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return withNumbersAndK(evaluator, args, [](std::vector<double>& xs, double k) {
    if (k <= 0 || k >= 1) return Value(ErrorCode::Num);
    return valueAtFraction(xs, k, Ends::Exclusive);
  });
}

EvalResult quartileInc(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return quartile(evaluator, args, Ends::Inclusive);
}

EvalResult quartileExc(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return quartile(evaluator, args, Ends::Exclusive);
}

}  // namespace tallowin::engine::functions
