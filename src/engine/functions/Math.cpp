// The math functions: SUM and SUMIF, and the functions of one number (SQRT,
// ABS, INT) and of a number and a count of digits (ROUND, ROUNDUP,
// ROUNDDOWN, decimal rounding in Rounding.cpp).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/Functions.h"
#include "engine/Workbook.h"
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

EvalResult squareRoot(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return functions::ofNumbers(args,
                              [](double x) { return x < 0 ? Value(ErrorCode::Num) : numberResult(std::sqrt(x)); });
}

EvalResult absolute(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return functions::ofNumbers(args, [](double x) { return numberResult(std::fabs(x)); });
}

// Rounds down, toward minus infinity: INT(-2.5) = -3.
EvalResult integer(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return functions::ofNumbers(args, [](double x) { return numberResult(std::floor(x)); });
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

// ---- products, quotients and whole numbers ----

EvalResult product(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  double total = 1;
  bool any = false;
  const auto error =
      functions::forEachNumber(evaluator, args, 0, args.size(), functions::ErrorPolicy::Propagate, [&](double n) {
        total *= n;
        any = true;
      });
  if (error) return Value(*error);
  return numberResult(any ? total : 0.0);
}

// x / step as a whole number when it is one but for the last binary digits:
// 0.3 / 0.1 is 2.9999999999999996, and FLOOR(0.3, 0.1) is 0.3.
double steps(double x, double step) {
  const double q = x / step;
  const double nearest = std::round(q);
  return std::fabs(q - nearest) <= 1e-12 * std::max(1.0, std::fabs(q)) ? nearest : q;
}

// A multiple of a step as the 15 digits the spreadsheet keeps: 3 * 0.1 is
// 0.30000000000000004, FLOOR(0.3, 0.1) shows and compares as 0.3.
Value multipleResult(double count, double step) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.15g", count * step);
  return numberResult(std::strtod(digits, nullptr));
}

// MOD's result has the divisor's sign: MOD(-3, 2) = 1.
EvalResult mod(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return functions::ofNumbers(args, [](double n, double d) {
    if (d == 0) return Value(ErrorCode::Div0);
    return numberResult(n - d * std::floor(steps(n, d)));
  });
}

EvalResult quotient(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return functions::ofNumbers(
      args, [](double n, double d) { return d == 0 ? Value(ErrorCode::Div0) : numberResult(std::trunc(steps(n, d))); });
}

EvalResult power(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return functions::ofNumbers(args, [](double x, double y) {
    if (x == 0 && y == 0) return Value(ErrorCode::Num);
    if (x == 0 && y < 0) return Value(ErrorCode::Div0);
    return numberResult(std::pow(x, y));
  });
}

EvalResult truncate(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const NumberOrError x = functions::numberArg(args, 0);
  if (const auto* error = std::get_if<ErrorCode>(&x)) return Value(*error);
  const functions::IntegerOrError digits =
      args.isMissing(1) ? functions::IntegerOrError(std::int64_t{0}) : functions::integerArg(args, 1, kDigitsLimit);
  if (const auto* error = std::get_if<ErrorCode>(&digits)) return Value(*error);
  return numberResult(functions::roundDecimal(std::get<double>(x), static_cast<int>(std::get<std::int64_t>(digits)),
                                              RoundingMode::TowardZero));
}

EvalResult sign(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return functions::ofNumbers(args, [](double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); });
}

// EVEN and ODD round away from zero to the next even or odd whole number.
EvalResult even(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return functions::ofNumbers(args, [](double x) { return std::copysign(2 * std::ceil(std::fabs(x) / 2), x); });
}
EvalResult odd(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return functions::ofNumbers(args, [](double x) {
    const double away = std::ceil(std::fabs(x));
    return std::copysign(std::fmod(away, 2) == 1 ? away : away + 1, x == 0 ? 1.0 : x);
  });
}

// GCD and LCM of the whole parts of all the numbers; negative ones are #NUM!.
template <class Combine>
Value wholeNumbers(Evaluator& evaluator, CallArgs& args, double start, Combine&& combine) {
  double result = start;
  bool negative = false;
  const auto error =
      functions::forEachNumber(evaluator, args, 0, args.size(), functions::ErrorPolicy::Propagate, [&](double n) {
        if (n < 0) negative = true;
        result = combine(result, std::trunc(n));
      });
  if (error) return Value(*error);
  if (negative) return Value(ErrorCode::Num);
  return numberResult(result);
}

double gcdOf(double a, double b) {
  while (b != 0) a = std::fmod(a, b), std::swap(a, b);
  return a;
}

EvalResult gcd(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return wholeNumbers(evaluator, args, 0, [](double a, double b) { return gcdOf(std::fabs(a), std::fabs(b)); });
}
EvalResult lcm(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return wholeNumbers(evaluator, args, 1, [](double a, double b) {
    if (a == 0 || b == 0) return 0.0;
    return std::fabs(a) / gcdOf(std::fabs(a), std::fabs(b)) * std::fabs(b);
  });
}

// ---- rounding to a multiple ----

// FLOOR(x, step) and CEILING(x, step) of the older form: a positive number
// with a negative step is #NUM!; FLOOR's step 0 is #DIV/0!, CEILING's gives 0.
EvalResult floorOld(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return functions::ofNumbers(args, [](double x, double step) {
    if (step == 0) return x == 0 ? Value(0.0) : Value(ErrorCode::Div0);
    if (x > 0 && step < 0) return Value(ErrorCode::Num);
    return multipleResult(std::floor(steps(x, step)), step);
  });
}
EvalResult ceilingOld(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return functions::ofNumbers(args, [](double x, double step) {
    if (step == 0) return Value(0.0);
    if (x > 0 && step < 0) return Value(ErrorCode::Num);
    return multipleResult(std::ceil(steps(x, step)), step);
  });
}

// The .MATH and .PRECISE forms: the step's sign does not matter (1 when not
// given); a negative number goes down (FLOOR) or up (CEILING) unless the
// mode, when given and not 0, turns it toward the other side of zero.
Value toMultiple(CallArgs& args, bool up, bool hasMode) {
  const NumberOrError x = functions::numberArg(args, 0);
  if (const auto* error = std::get_if<ErrorCode>(&x)) return Value(*error);
  const NumberOrError step = functions::numberArgOr(args, 1, 1.0);
  if (const auto* error = std::get_if<ErrorCode>(&step)) return Value(*error);
  const NumberOrError mode = hasMode ? functions::numberArgOr(args, 2, 0.0) : NumberOrError(0.0);
  if (const auto* error = std::get_if<ErrorCode>(&mode)) return Value(*error);
  const double s = std::fabs(std::get<double>(step));
  if (s == 0) return Value(0.0);
  const double n = std::get<double>(x);
  const bool flip = n < 0 && std::get<double>(mode) != 0;
  const double q = steps(n, s);
  return multipleResult(up != flip ? std::ceil(q) : std::floor(q), s);
}

EvalResult floorMath(Evaluator&, CallArgs& args, SheetId, CellPos) { return toMultiple(args, false, true); }
EvalResult floorPrecise(Evaluator&, CallArgs& args, SheetId, CellPos) { return toMultiple(args, false, false); }
EvalResult ceilingMath(Evaluator&, CallArgs& args, SheetId, CellPos) { return toMultiple(args, true, true); }
EvalResult ceilingPrecise(Evaluator&, CallArgs& args, SheetId, CellPos) { return toMultiple(args, true, false); }

// The nearest multiple, halves away from zero; signs that differ are #NUM!.
EvalResult mround(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return functions::ofNumbers(args, [](double x, double m) {
    if (m == 0) return Value(0.0);
    if ((x > 0 && m < 0) || (x < 0 && m > 0)) return Value(ErrorCode::Num);
    return multipleResult(std::round(steps(x, m)), m);
  });
}

// ---- powers, logarithms, angles ----

EvalResult pi(Evaluator&, CallArgs&, SheetId, CellPos) { return Value(3.14159265358979323846); }

EvalResult exponential(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return functions::ofNumbers(args, [](double x) { return std::exp(x); });
}

Value logarithm(double x, double base) {
  if (x <= 0 || base <= 0) return Value(ErrorCode::Num);
  if (base == 1) return Value(ErrorCode::Div0);
  return numberResult(base == 10 ? std::log10(x) : std::log(x) / std::log(base));
}

EvalResult ln(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return functions::ofNumbers(args,
                              [](double x) { return x <= 0 ? Value(ErrorCode::Num) : numberResult(std::log(x)); });
}
EvalResult log10(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return functions::ofNumbers(args, [](double x) { return logarithm(x, 10); });
}
EvalResult log(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const NumberOrError x = functions::numberArg(args, 0);
  if (const auto* error = std::get_if<ErrorCode>(&x)) return Value(*error);
  const NumberOrError base = functions::numberArgOr(args, 1, 10.0);
  if (const auto* error = std::get_if<ErrorCode>(&base)) return Value(*error);
  return logarithm(std::get<double>(x), std::get<double>(base));
}

// The functions of one number that are the C library's own: a result out of
// range or undefined (ASIN(2)) is #NUM!.
template <double (*F)(double)>
EvalResult library(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return functions::ofNumbers(args, [](double x) { return F(x); });
}

double degrees(double radians) { return radians * 180.0 / 3.14159265358979323846; }
double radians(double degrees) { return degrees * 3.14159265358979323846 / 180.0; }

// ATAN2(x, y): the angle of the point (x, y); the origin has none.
EvalResult atan2Function(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return functions::ofNumbers(args, [](double x, double y) {
    return x == 0 && y == 0 ? Value(ErrorCode::Div0) : numberResult(std::atan2(y, x));
  });
}

// ---- chance ----

EvalResult rand(Evaluator& evaluator, CallArgs&, SheetId, CellPos) {
  return Value(evaluator.workbook().volatileSources().random());
}

// A whole number from the first argument rounded up to the second rounded down.
EvalResult randBetween(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return functions::ofNumbers(args, [&](double low, double high) {
    const double from = std::ceil(low);
    const double to = std::floor(high);
    if (from > to) return Value(ErrorCode::Num);
    const double r = evaluator.workbook().volatileSources().random();
    return numberResult(std::min(to, from + std::floor(r * (to - from + 1))));
  });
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
    {"SUMIFS", 3, -1, functions::sumIfs, "rrs*"},
    {"SUMPRODUCT", 1, -1, sumProduct, "a"},
    {"ACOS", 1, 1, library<std::acos>},
    {"ASIN", 1, 1, library<std::asin>},
    {"ATAN", 1, 1, library<std::atan>},
    {"ATAN2", 2, 2, atan2Function},
    {"CEILING", 2, 2, ceilingOld},
    {"CEILING.MATH", 1, 3, ceilingMath},
    {"CEILING.PRECISE", 1, 2, ceilingPrecise},
    {"COS", 1, 1, library<std::cos>},
    {"COSH", 1, 1, library<std::cosh>},
    {"DEGREES", 1, 1, library<degrees>},
    {"EVEN", 1, 1, even},
    {"EXP", 1, 1, exponential},
    {"FLOOR", 2, 2, floorOld},
    {"FLOOR.MATH", 1, 3, floorMath},
    {"FLOOR.PRECISE", 1, 2, floorPrecise},
    {"GCD", 1, -1, gcd, "r"},
    {"ISO.CEILING", 1, 2, ceilingPrecise},
    {"LCM", 1, -1, lcm, "r"},
    {"LN", 1, 1, ln},
    {"LOG", 1, 2, log},
    {"LOG10", 1, 1, log10},
    {"MOD", 2, 2, mod},
    {"MROUND", 2, 2, mround},
    {"ODD", 1, 1, odd},
    {"PI", 0, 0, pi},
    {"POWER", 2, 2, power},
    {"PRODUCT", 1, -1, product, "r"},
    {"QUOTIENT", 2, 2, quotient},
    {"RADIANS", 1, 1, library<radians>},
    {"RAND", 0, 0, rand},
    {"RANDBETWEEN", 2, 2, randBetween},
    {"SIGN", 1, 1, sign},
    {"SIN", 1, 1, library<std::sin>},
    {"SINH", 1, 1, library<std::sinh>},
    {"TAN", 1, 1, library<std::tan>},
    {"TANH", 1, 1, library<std::tanh>},
    {"TRUNC", 1, 2, truncate},
};

}  // namespace

std::span<const FunctionInfo> mathFunctions() { return kMath; }

}  // namespace tallowin::engine
