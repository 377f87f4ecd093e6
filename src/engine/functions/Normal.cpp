#include "engine/functions/Normal.h"

#include <array>
#include <cmath>
#include <numbers>

#include "engine/functions/ArgNumbers.h"

namespace tallowin::engine::functions {
namespace {

double standardDensity(double z) { return std::exp(-z * z / 2) / std::sqrt(2 * std::numbers::pi); }

// Through erfc, which keeps its accuracy far out in the lower tail.
double standardCumulative(double z) { return 0.5 * std::erfc(-z / std::numbers::sqrt2); }

// The z with standardCumulative(z) == p, for 0 < p < 1: a rational
// approximation good to about 1e-9 (P. J. Acklam's), then two Halley steps
// on erfc that bring it to the last digits of a double.
double standardQuantile(double p) {
  static constexpr std::array<double, 6> a{-3.969683028665376e+01, 2.209460984245205e+02,  -2.759285104469687e+02,
                                           1.383577518672690e+02,  -3.066479806614716e+01, 2.506628277459239e+00};
  static constexpr std::array<double, 5> b{-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                                           6.680131188771972e+01, -1.328068155288572e+01};
  static constexpr std::array<double, 6> c{-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                                           -2.549732539343734e+00, 4.374664141464968e+00,  2.938163982698783e+00};
  static constexpr std::array<double, 4> d{7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                                           3.754408661907416e+00};
  constexpr double kLowTail = 0.02425;
  double z = 0;
  if (p < kLowTail || p > 1 - kLowTail) {
    const double q = std::sqrt(-2 * std::log(p < kLowTail ? p : 1 - p));
    z = (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
        ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    if (p > kLowTail) z = -z;
  } else {
    const double q = p - 0.5;
    const double r = q * q;
    z = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
        (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
  }
  for (int step = 0; step < 2; ++step) {
    const double e = standardCumulative(z) - p;
    const double u = e * std::sqrt(2 * std::numbers::pi) * std::exp(z * z / 2);
    z -= u / (1 + z * u / 2);
  }
  return z;
}

// Arguments first, first+1, ... as numbers; the first error among them.
template <std::size_t N>
std::variant<std::array<double, N>, ErrorCode> numbersArgs(CallArgs& args) {
  std::array<double, N> xs{};
  for (std::size_t i = 0; i < N; ++i) {
    const NumberOrError x = numberArg(args, i);
    if (const auto* error = std::get_if<ErrorCode>(&x)) return *error;
    xs[i] = std::get<double>(x);
  }
  return xs;
}

Value distribution(CallArgs& args, double z, double sd, std::size_t cumulativeArg) {
  const auto cumulative = booleanArg(args, cumulativeArg, false);
  if (const auto* error = std::get_if<ErrorCode>(&cumulative)) return Value(*error);
  return numberResult(std::get<bool>(cumulative) ? standardCumulative(z) : standardDensity(z) / sd);
}

}  // namespace

// NORM.DIST(x, mean, sd, cumulative): #NUM! unless sd > 0.
EvalResult normDist(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const auto xs = numbersArgs<3>(args);
  if (const auto* error = std::get_if<ErrorCode>(&xs)) return Value(*error);
  const auto [x, mean, sd] = std::get<std::array<double, 3>>(xs);
  if (sd <= 0) return Value(ErrorCode::Num);
  return distribution(args, (x - mean) / sd, sd, 3);
}

EvalResult normSDist(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const auto xs = numbersArgs<1>(args);
  if (const auto* error = std::get_if<ErrorCode>(&xs)) return Value(*error);
  return distribution(args, std::get<std::array<double, 1>>(xs)[0], 1, 1);
}

// NORM.INV(p, mean, sd): #NUM! unless 0 < p < 1 and sd > 0.
EvalResult normInv(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const auto xs = numbersArgs<3>(args);
  if (const auto* error = std::get_if<ErrorCode>(&xs)) return Value(*error);
  const auto [p, mean, sd] = std::get<std::array<double, 3>>(xs);
  if (p <= 0 || p >= 1 || sd <= 0) return Value(ErrorCode::Num);
  return numberResult(mean + sd * standardQuantile(p));
}

EvalResult normSInv(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const auto xs = numbersArgs<1>(args);
  if (const auto* error = std::get_if<ErrorCode>(&xs)) return Value(*error);
  const double p = std::get<std::array<double, 1>>(xs)[0];
  if (p <= 0 || p >= 1) return Value(ErrorCode::Num);
  return numberResult(standardQuantile(p));
}

// STANDARDIZE(x, mean, sd): how many deviations x lies from the mean.
EvalResult standardize(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const auto xs = numbersArgs<3>(args);
  if (const auto* error = std::get_if<ErrorCode>(&xs)) return Value(*error);
  const auto [x, mean, sd] = std::get<std::array<double, 3>>(xs);
  if (sd <= 0) return Value(ErrorCode::Num);
  return numberResult((x - mean) / sd);
}

}  // namespace tallowin::engine::functions
