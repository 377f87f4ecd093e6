// The math functions: SUM and SUMIF, and the functions of one number (SQRT,
// ABS, INT) and of a number and a count of digits (ROUND, ROUNDUP,
// ROUNDDOWN, decimal rounding in Rounding.cpp).
#include <algorithm>
#include <cmath>

#include "engine/Functions.h"
#include "engine/functions/ArgNumbers.h"
#include "engine/functions/Conditional.h"
#include "engine/functions/Rounding.h"

namespace tallowin::engine {
namespace {

using functions::NumberOrError;
using functions::RoundingMode;

// Digits beyond these round nothing away, or everything.
constexpr std::int64_t kDigitsLimit = 400;

EvalResult sum(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  double total = 0;
  const auto error = functions::forEachNumber(evaluator, args, 0, args.size(), functions::ErrorPolicy::Propagate,
                                              [&](double n) { total += n; });
  if (error) return Value(*error);
  return numberResult(total);
}

// A function of the first argument read as one number.
template <class F>
Value ofNumber(CallArgs& args, F&& f) {
  const NumberOrError x = functions::numberArg(args, 0);
  if (const auto* error = std::get_if<ErrorCode>(&x)) return Value(*error);
  return f(std::get<double>(x));
}

EvalResult squareRoot(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return ofNumber(args, [](double x) { return x < 0 ? Value(ErrorCode::Num) : numberResult(std::sqrt(x)); });
}

EvalResult absolute(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return ofNumber(args, [](double x) { return numberResult(std::fabs(x)); });
}

// Rounds down, toward minus infinity: INT(-2.5) = -3.
EvalResult integer(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return ofNumber(args, [](double x) { return numberResult(std::floor(x)); });
}

// ROUND(number, digits): the digits are truncated to a whole number.
Value roundWith(CallArgs& args, RoundingMode mode) {
  const NumberOrError x = functions::numberArg(args, 0);
  if (const auto* error = std::get_if<ErrorCode>(&x)) return Value(*error);
  const functions::IntegerOrError digits = functions::integerArg(args, 1, kDigitsLimit);
  if (const auto* error = std::get_if<ErrorCode>(&digits)) return Value(*error);
  const auto places = static_cast<int>(std::get<std::int64_t>(digits));
  return numberResult(functions::roundDecimal(std::get<double>(x), places, mode));
}

EvalResult round(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return roundWith(args, RoundingMode::HalfAwayFromZero);
}
EvalResult roundUp(Evaluator&, CallArgs& args, SheetId, CellPos) { return roundWith(args, RoundingMode::AwayFromZero); }
EvalResult roundDown(Evaluator&, CallArgs& args, SheetId, CellPos) { return roundWith(args, RoundingMode::TowardZero); }

// The sum of the products of the elements at the same place in arrays of
// one shape; elements that are not numbers count as 0, an error is the
// result, arrays of different shapes give #VALUE!.
EvalResult sumProduct(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  std::vector<ArrayPtr> arrays;
  for (std::size_t i = 0; i < args.size(); ++i) {
    arrays.push_back(evaluator.toArray(args[i]));
    if (arrays.back()->rows != arrays.front()->rows || arrays.back()->cols != arrays.front()->cols)
      return Value(ErrorCode::Value);
  }
  double total = 0;
  for (std::size_t at = 0; at < arrays.front()->size(); ++at) {
    double product = 1;
    for (const ArrayPtr& array : arrays) {
      const Value& v = array->values[at];
      if (v.isError()) return v;
      product *= v.isNumber() ? v.asNumber() : 0.0;
    }
    total += product;
  }
  return numberResult(total);
}

constexpr FunctionInfo kMath[] = {
    {"ABS", 1, 1, absolute},
    {"INT", 1, 1, integer},
    {"ROUND", 2, 2, round},
    {"ROUNDDOWN", 2, 2, roundDown},
    {"ROUNDUP", 2, 2, roundUp},
    {"SQRT", 1, 1, squareRoot},
    {"SUM", 1, -1, sum, "r"},
    {"SUMIF", 2, 3, functions::sumIf, "rsr"},
    {"SUMPRODUCT", 1, -1, sumProduct, "a"},
};

}  // namespace

std::span<const FunctionInfo> mathFunctions() { return kMath; }

}  // namespace tallowin::engine
