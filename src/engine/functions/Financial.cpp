// The basic financial functions: the annuity ones (PV, FV, PMT, IPMT, PPMT,
// NPER, RATE) over the one equation
//   pv·(1+r)^n + pmt·(1+r·type)·((1+r)^n − 1)/r + fv = 0
// (type 1: payments at the start of each period), and the cash flows of NPV
// and IRR. Money paid out is negative, money received positive.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/Functions.h"
#include "engine/functions/ArgNumbers.h"

namespace tallowin::engine {
namespace {

using functions::NumberOrError;

// Arguments 0 .. count-1 as numbers, a missing optional one its default.
template <std::size_t N>
std::variant<std::array<double, N>, ErrorCode> numbers(CallArgs& args, const std::array<double, N>& defaults) {
  std::array<double, N> xs{};
  for (std::size_t i = 0; i < N; ++i) {
    const NumberOrError x = functions::numberArgOr(args, i, defaults[i]);
    if (const auto* error = std::get_if<ErrorCode>(&x)) return *error;
    xs[i] = std::get<double>(x);
  }
  return xs;
}

// f(array of numbers) of the arguments, or their first error.
template <std::size_t N, class F>
Value withNumbers(CallArgs& args, const std::array<double, N>& defaults, F&& f) {
  const auto xs = numbers<N>(args, defaults);
  if (const auto* error = std::get_if<ErrorCode>(&xs)) return Value(*error);
  return f(std::get<std::array<double, N>>(xs));
}

constexpr double kRequired = 0;  // a default never used: minArgs asks for it

double typeOf(double type) { return type != 0 ? 1.0 : 0.0; }

double futureValue(double rate, double nper, double pmt, double pv, double type) {
  if (rate == 0) return -(pv + pmt * nper);
  const double growth = std::pow(1 + rate, nper);
  return -(pv * growth + pmt * (1 + rate * type) * (growth - 1) / rate);
}

std::optional<double> payment(double rate, double nper, double pv, double fv, double type) {
  if (nper == 0) return std::nullopt;
  if (rate == 0) return -(pv + fv) / nper;
  const double growth = std::pow(1 + rate, nper);
  return -rate * (fv + pv * growth) / ((1 + rate * type) * (growth - 1));
}

// The interest part of payment `per` (from 1).
double interestPart(double rate, double per, double nper, double pv, double fv, double type) {
  const double pmt = *payment(rate, nper, pv, fv, type);
  double balance = 0;
  if (per == 1)
    balance = type == 1 ? 0.0 : -pv;
  else if (type == 1)
    balance = futureValue(rate, per - 2, pmt, pv, 1) - pmt;
  else
    balance = futureValue(rate, per - 1, pmt, pv, 0);
  return balance * rate;
}

// IPMT and PPMT check the period and the count before using them.
std::optional<ErrorCode> badPeriod(double per, double nper) {
  if (per < 1 || per > nper || nper <= 0) return ErrorCode::Num;
  return std::nullopt;
}

EvalResult fv(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return withNumbers<5>(args, {kRequired, kRequired, kRequired, 0, 0},
                        [](const auto& x) { return numberResult(futureValue(x[0], x[1], x[2], x[3], typeOf(x[4]))); });
}

EvalResult pv(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return withNumbers<5>(args, {kRequired, kRequired, kRequired, 0, 0}, [](const auto& x) {
    const double rate = x[0], nper = x[1], pmt = x[2], fvalue = x[3], type = typeOf(x[4]);
    if (rate == 0) return numberResult(-(fvalue + pmt * nper));
    const double growth = std::pow(1 + rate, nper);
    return numberResult(-(fvalue + pmt * (1 + rate * type) * (growth - 1) / rate) / growth);
  });
}

EvalResult pmt(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return withNumbers<5>(args, {kRequired, kRequired, kRequired, 0, 0}, [](const auto& x) {
    const auto p = payment(x[0], x[1], x[2], x[3], typeOf(x[4]));
    return p ? numberResult(*p) : Value(ErrorCode::Num);
  });
}

EvalResult ipmt(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return withNumbers<6>(args, {kRequired, kRequired, kRequired, kRequired, 0, 0}, [](const auto& x) {
    if (auto error = badPeriod(x[1], x[2])) return Value(*error);
    return numberResult(interestPart(x[0], x[1], x[2], x[3], x[4], typeOf(x[5])));
  });
}

EvalResult ppmt(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return withNumbers<6>(args, {kRequired, kRequired, kRequired, kRequired, 0, 0}, [](const auto& x) {
    if (auto error = badPeriod(x[1], x[2])) return Value(*error);
    const double type = typeOf(x[5]);
    return numberResult(*payment(x[0], x[2], x[3], x[4], type) - interestPart(x[0], x[1], x[2], x[3], x[4], type));
  });
}

// NPER(rate, pmt, pv, [fv], [type]): #NUM! when no count of periods settles it.
EvalResult nper(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return withNumbers<5>(args, {kRequired, kRequired, kRequired, 0, 0}, [](const auto& x) {
    const double rate = x[0], pmtValue = x[1], pvalue = x[2], fvalue = x[3], type = typeOf(x[4]);
    if (rate == 0) return pmtValue == 0 ? Value(ErrorCode::Num) : numberResult(-(pvalue + fvalue) / pmtValue);
    const double a = pmtValue * (1 + rate * type) - fvalue * rate;
    const double b = pvalue * rate + pmtValue * (1 + rate * type);
    if (b == 0 || a / b <= 0 || rate <= -1) return Value(ErrorCode::Num);
    return numberResult(std::log(a / b) / std::log1p(rate));
  });
}

// Newton's method from `guess` on f with derivative df: the root when the
// steps settle to the last digits within 100 steps, else nothing.
template <class F, class DF>
std::optional<double> newton(double guess, F&& f, DF&& df) {
  double x = guess;
  for (int step = 0; step < 100; ++step) {
    const double value = f(x);
    if (value == 0) return x;
    const double slope = df(x);
    if (slope == 0 || !std::isfinite(slope)) return std::nullopt;
    const double next = x - value / slope;
    if (!std::isfinite(next) || next <= -1) return std::nullopt;
    if (std::fabs(next - x) <= 1e-14 * std::max(1.0, std::fabs(next))) return next;
    x = next;
  }
  return std::nullopt;
}

// RATE(nper, pmt, pv, [fv], [type], [guess 0.1]): #NUM! when no rate is found.
EvalResult rate(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return withNumbers<6>(args, {kRequired, kRequired, kRequired, 0, 0, 0.1}, [](const auto& x) {
    const double n = x[0], pmtValue = x[1], pvalue = x[2], fvalue = x[3], type = typeOf(x[4]);
    if (n <= 0) return Value(ErrorCode::Num);
    // The equation at r, with (1+r)^n − 1 from expm1 so that rates near 0
    // keep their digits; at 0 its limit.
    const auto grown = [&](double r) { return std::expm1(n * std::log1p(r)); };  // (1+r)^n − 1
    const auto f = [&](double r) {
      if (r == 0) return pvalue + pmtValue * n + fvalue;
      return pvalue * (1 + grown(r)) + pmtValue * (1 + r * type) * grown(r) / r + fvalue;
    };
    const auto df = [&](double r) {
      if (std::fabs(r) < 1e-6) {  // the slope near 0, where the quotients below cancel
        const double h = 1e-6;
        return (f(r + h) - f(r - h)) / (2 * h);
      }
      const double dGrowth = n * std::pow(1 + r, n - 1);
      return pvalue * dGrowth + pmtValue * (type * grown(r) / r + (1 + r * type) * (dGrowth * r - grown(r)) / (r * r));
    };
    const auto root = newton(x[5], f, df);
    return root ? numberResult(*root) : Value(ErrorCode::Num);
  });
}

// The values after the rate, in order: a range's numbers only, direct
// arguments read as numbers; the first error among them.
functions::NumbersOrError cashFlows(Evaluator& evaluator, CallArgs& args, std::size_t first, std::size_t last) {
  return functions::collectNumbers(evaluator, args, first, last);
}

// NPV(rate, value, ...): the first value one period from now.
EvalResult npv(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  const NumberOrError r = functions::numberArg(args, 0);
  if (const auto* error = std::get_if<ErrorCode>(&r)) return Value(*error);
  const auto flows = cashFlows(evaluator, args, 1, args.size());
  if (const auto* error = std::get_if<ErrorCode>(&flows)) return Value(*error);
  const double rateValue = std::get<double>(r);
  if (rateValue == -1) return Value(ErrorCode::Div0);
  double total = 0;
  double discount = 1;
  for (double v : std::get<std::vector<double>>(flows)) {
    discount *= 1 + rateValue;
    total += v / discount;
  }
  return numberResult(total);
}

// IRR(values, [guess 0.1]): the rate at which the flows' NPV from now is 0;
// #NUM! without both a payment and a receipt, or when none is found.
EvalResult irr(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  const auto flows = cashFlows(evaluator, args, 0, 1);
  if (const auto* error = std::get_if<ErrorCode>(&flows)) return Value(*error);
  const NumberOrError guess = functions::numberArgOr(args, 1, 0.1);
  if (const auto* error = std::get_if<ErrorCode>(&guess)) return Value(*error);
  const auto& xs = std::get<std::vector<double>>(flows);
  const bool paid = std::any_of(xs.begin(), xs.end(), [](double v) { return v < 0; });
  const bool received = std::any_of(xs.begin(), xs.end(), [](double v) { return v > 0; });
  if (!paid || !received) return Value(ErrorCode::Num);
  const auto f = [&](double r) {
    double total = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) total += xs[i] / std::pow(1 + r, static_cast<double>(i));
    return total;
  };
  const auto df = [&](double r) {
    double total = 0;
    for (std::size_t i = 1; i < xs.size(); ++i)
      total -= static_cast<double>(i) * xs[i] / std::pow(1 + r, static_cast<double>(i) + 1);
    return total;
  };
  const auto root = newton(std::get<double>(guess), f, df);
  return root ? numberResult(*root) : Value(ErrorCode::Num);
}

constexpr FunctionInfo kFinancial[] = {
    {"FV", 3, 5, fv},   {"IPMT", 4, 6, ipmt}, {"IRR", 1, 2, irr, "rs"}, {"NPER", 3, 5, nper}, {"NPV", 2, -1, npv, "sr"},
    {"PMT", 3, 5, pmt}, {"PPMT", 4, 6, ppmt}, {"PV", 3, 5, pv},         {"RATE", 3, 6, rate},
};

}  // namespace

std::span<const FunctionInfo> financialFunctions() { return kFinancial; }

}  // namespace tallowin::engine
