#include "engine/functions/Regression.h"

#include <cmath>
#include <optional>

#include "engine/Array.h"
#include "engine/functions/ArgNumbers.h"

namespace tallowin::engine::functions {
namespace {

// The sums a least-squares line needs, about the means (two passes, so marks
// near 100 lose no digits to their squares).
struct PairSums {
  double count = 0;
  double meanX = 0;
  double meanY = 0;
  double xx = 0;  // sum of (x - mean x)²
  double yy = 0;
  double xy = 0;
};

// The pairs of arguments `yArg` and `xArg`: #N/A when they hold different
// numbers of values, the first error met in either.
std::variant<PairSums, ErrorCode> pairSums(Evaluator& evaluator, CallArgs& args, std::size_t yArg, std::size_t xArg) {
  const ArrayPtr ys = evaluator.toArray(args[yArg]);
  const ArrayPtr xs = evaluator.toArray(args[xArg]);
  if (ys->size() != xs->size()) return ErrorCode::NA;
  std::vector<std::pair<double, double>> pairs;
  for (std::size_t i = 0; i < ys->size(); ++i) {
    const Value& y = ys->values[i];
    const Value& x = xs->values[i];
    if (y.isError()) return y.asError();
    if (x.isError()) return x.asError();
    if (y.isNumber() && x.isNumber()) pairs.emplace_back(x.asNumber(), y.asNumber());
  }
  PairSums sums;
  sums.count = static_cast<double>(pairs.size());
  if (pairs.empty()) return sums;
  for (const auto& [x, y] : pairs) {
    sums.meanX += x;
    sums.meanY += y;
  }
  sums.meanX /= sums.count;
  sums.meanY /= sums.count;
  for (const auto& [x, y] : pairs) {
    sums.xx += (x - sums.meanX) * (x - sums.meanX);
    sums.yy += (y - sums.meanY) * (y - sums.meanY);
    sums.xy += (x - sums.meanX) * (y - sums.meanY);
  }
  return sums;
}

// f(sums) of the pairs (known y's in yArg, known x's in xArg), or their error.
template <class F>
Value withPairs(Evaluator& evaluator, CallArgs& args, std::size_t yArg, std::size_t xArg, F&& f) {
  const auto sums = pairSums(evaluator, args, yArg, xArg);
  if (const auto* error = std::get_if<ErrorCode>(&sums)) return Value(*error);
  return f(std::get<PairSums>(sums));
}

// The slope of the fitted line; none when the x's do not vary.
std::optional<double> slopeOf(const PairSums& s) {
  if (s.count == 0 || s.xx == 0) return std::nullopt;
  return s.xy / s.xx;
}

}  // namespace

// CORREL(array1, array2): #DIV/0! when either side does not vary.
EvalResult correl(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return withPairs(evaluator, args, 0, 1, [](const PairSums& s) {
    if (s.count == 0 || s.xx == 0 || s.yy == 0) return Value(ErrorCode::Div0);
    return numberResult(s.xy / std::sqrt(s.xx * s.yy));
  });
}

// SLOPE(known y's, known x's).
EvalResult slope(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return withPairs(evaluator, args, 0, 1, [](const PairSums& s) {
    const auto b = slopeOf(s);
    return b ? numberResult(*b) : Value(ErrorCode::Div0);
  });
}

EvalResult intercept(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return withPairs(evaluator, args, 0, 1, [](const PairSums& s) {
    const auto b = slopeOf(s);
    return b ? numberResult(s.meanY - *b * s.meanX) : Value(ErrorCode::Div0);
  });
}

// FORECAST(x, known y's, known x's): the fitted line's value at x.
EvalResult forecast(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  const NumberOrError x = numberArg(args, 0);
  if (const auto* error = std::get_if<ErrorCode>(&x)) return Value(*error);
  return withPairs(evaluator, args, 1, 2, [&](const PairSums& s) {
    const auto b = slopeOf(s);
    return b ? numberResult(s.meanY + *b * (std::get<double>(x) - s.meanX)) : Value(ErrorCode::Div0);
  });
}

}  // namespace tallowin::engine::functions
