// The statistical functions: counting (COUNT, COUNTA, COUNTBLANK), the
// descriptive statistics over the numbers of their arguments (AVERAGE, MAX,
// MIN, MEDIAN, MODE, LARGE, SMALL, STDEV, VAR, DEVSQ, AVEDEV, the means,
// FREQUENCY),
// their A-forms that count a range's texts and booleans, and the table of the
// group, which also lists the conditional counts of Conditional.cpp, the
// ranks of Ranking.cpp, the percentiles of Percentile.cpp, the paired
// statistics of Regression.cpp and the normal distribution of Normal.cpp.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numeric>

#include "engine/Array.h"
#include "engine/Functions.h"
#include "engine/functions/ArgNumbers.h"
#include "engine/functions/Conditional.h"
#include "engine/functions/Normal.h"
#include "engine/functions/Percentile.h"
#include "engine/functions/Ranking.h"
#include "engine/functions/Regression.h"

namespace tallowin::engine {
namespace {

using functions::ErrorPolicy;
using functions::RangeTexts;
using Numbers = std::vector<double>;

double sumOf(const Numbers& xs) { return std::accumulate(xs.begin(), xs.end(), 0.0); }
double meanOf(const Numbers& xs) { return sumOf(xs) / static_cast<double>(xs.size()); }

// Sum of squared deviations from the mean, in two passes for accuracy.
double squaredDeviations(const Numbers& xs) {
  const double mean = meanOf(xs);
  double total = 0;
  for (double x : xs) total += (x - mean) * (x - mean);
  return total;
}

// ---- counting ----

EvalResult count(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  double counted = 0;
  functions::forEachNumber(evaluator, args, 0, args.size(), ErrorPolicy::Skip, [&](double) { ++counted; });
  return Value(counted);
}

// Every value counts, errors and the empty text included; a reference counts
// its non-blank cells.
EvalResult countA(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  double counted = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (!functions::forEachRangeValue(evaluator, args[i], [&](const Value&) { ++counted; })) ++counted;
  }
  return Value(counted);
}

// Blank cells and cells holding the empty text (a formula giving "").
EvalResult countBlank(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  const auto ref = args.reference(0);
  if (!ref) {
    const Value v = args.scalar(0);
    return v.isError() ? v : Value(ErrorCode::Value);
  }
  double nonBlank = 0;
  evaluator.forEachValue(*ref, [&](CellPos, const Value& v) {
    if (!(v.isText() && v.asText().empty())) ++nonBlank;
  });
  return Value(static_cast<double>(ref->area.cellCount()) - nonBlank);
}

// ---- descriptive statistics ----

// Count, sum and extremes of all the numbers, in one pass that stores none
// of them (AVERAGE, MAX and MIN of a column are asked for on every test).
struct Summary {
  double count = 0;
  double sum = 0;
  double min = std::numeric_limits<double>::infinity();
  double max = -std::numeric_limits<double>::infinity();
};

std::variant<Summary, ErrorCode> summarize(Evaluator& evaluator, CallArgs& args, RangeTexts texts) {
  Summary s;
  const auto error = functions::forEachNumber(
      evaluator, args, 0, args.size(), ErrorPolicy::Propagate,
      [&](double x) {
        ++s.count;
        s.sum += x;
        s.min = std::min(s.min, x);
        s.max = std::max(s.max, x);
      },
      texts);
  if (error) return *error;
  return s;
}

// f(const Summary&) over the arguments, or their first error.
template <class F>
Value fromSummary(Evaluator& evaluator, CallArgs& args, F&& f, RangeTexts texts = RangeTexts::Skip) {
  const auto summary = summarize(evaluator, args, texts);
  if (const auto* error = std::get_if<ErrorCode>(&summary)) return Value(*error);
  return f(std::get<Summary>(summary));
}

Value averageOf(const Summary& s) { return s.count == 0 ? Value(ErrorCode::Div0) : numberResult(s.sum / s.count); }
Value maxOfSummary(const Summary& s) { return Value(s.count == 0 ? 0.0 : s.max); }
Value minOfSummary(const Summary& s) { return Value(s.count == 0 ? 0.0 : s.min); }

EvalResult average(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return fromSummary(evaluator, args, averageOf);
}
EvalResult maxOf(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return fromSummary(evaluator, args, maxOfSummary);
}
EvalResult minOf(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return fromSummary(evaluator, args, minOfSummary);
}

EvalResult averageA(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return fromSummary(evaluator, args, averageOf, RangeTexts::AsNumbers);
}
EvalResult maxA(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return fromSummary(evaluator, args, maxOfSummary, RangeTexts::AsNumbers);
}
EvalResult minA(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return fromSummary(evaluator, args, minOfSummary, RangeTexts::AsNumbers);
}

EvalResult median(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return functions::withAllNumbers(evaluator, args, [](Numbers& xs) {
    if (xs.empty()) return Value(ErrorCode::Num);
    std::sort(xs.begin(), xs.end());
    const std::size_t half = xs.size() / 2;
    return numberResult(xs.size() % 2 ? xs[half] : (xs[half - 1] + xs[half]) / 2);
  });
}

// The most frequent number; among equally frequent ones, the one met first.
// #N/A when no number occurs twice.
EvalResult mode(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return functions::withAllNumbers(evaluator, args, [](const Numbers& xs) {
    std::vector<std::size_t> order(xs.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return xs[a] < xs[b]; });
    std::size_t bestCount = 1;
    std::size_t bestFirst = 0;
    for (std::size_t run = 0; run < order.size();) {
      std::size_t end = run;
      while (end < order.size() && xs[order[end]] == xs[order[run]]) ++end;
      const std::size_t runCount = end - run;
      const std::size_t first = order[run];  // stable sort: the run's earliest position
      if (runCount > bestCount || (runCount == bestCount && runCount > 1 && first < bestFirst)) {
        bestCount = runCount;
        bestFirst = first;
      }
      run = end;
    }
    return bestCount > 1 ? Value(xs[bestFirst]) : Value(ErrorCode::NA);
  });
}

// The k-th largest (LARGE) or smallest (SMALL) number of the first argument;
// a fractional k is truncated.
EvalResult kthNumber(Evaluator& evaluator, CallArgs& args, bool largest) {
  functions::NumbersOrError numbers = functions::collectNumbers(evaluator, args, 0, 1);
  if (const auto* error = std::get_if<ErrorCode>(&numbers)) return Value(*error);
  const functions::NumberOrError k = functions::numberArg(args, 1);
  if (const auto* error = std::get_if<ErrorCode>(&k)) return Value(*error);
  auto& xs = std::get<Numbers>(numbers);
  const double rank = std::trunc(std::get<double>(k));
  if (rank < 1 || rank > static_cast<double>(xs.size())) return Value(ErrorCode::Num);
  const auto index = static_cast<std::size_t>(rank) - 1;
  const auto nth = xs.begin() + static_cast<std::ptrdiff_t>(index);
  if (largest)
    std::nth_element(xs.begin(), nth, xs.end(), std::greater<>());
  else
    std::nth_element(xs.begin(), nth, xs.end());
  return Value(*nth);
}

EvalResult large(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) { return kthNumber(evaluator, args, true); }
EvalResult small(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) { return kthNumber(evaluator, args, false); }

// The variance family: squared deviations over n - 1 (a sample) or over n
// (the whole population); too few numbers give #DIV/0!.
Value variance(const Numbers& xs, bool sample) {
  const std::size_t divisor = sample ? xs.size() - (xs.empty() ? 0 : 1) : xs.size();
  if (divisor == 0) return Value(ErrorCode::Div0);
  return numberResult(squaredDeviations(xs) / static_cast<double>(divisor));
}

Value deviation(const Numbers& xs, bool sample) {
  const Value v = variance(xs, sample);
  return v.isError() ? v : numberResult(std::sqrt(v.asNumber()));
}

EvalResult var(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return functions::withAllNumbers(evaluator, args, [](const Numbers& xs) { return variance(xs, true); });
}
EvalResult varP(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return functions::withAllNumbers(evaluator, args, [](const Numbers& xs) { return variance(xs, false); });
}
EvalResult stDev(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return functions::withAllNumbers(evaluator, args, [](const Numbers& xs) { return deviation(xs, true); });
}
EvalResult stDevP(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return functions::withAllNumbers(evaluator, args, [](const Numbers& xs) { return deviation(xs, false); });
}

EvalResult devSq(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return functions::withAllNumbers(evaluator, args, [](const Numbers& xs) {
    return xs.empty() ? Value(ErrorCode::Num) : numberResult(squaredDeviations(xs));
  });
}

// The A-forms of the variance family: a range's texts are 0, its booleans 1 or 0.
EvalResult varA(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return functions::withAllNumbers(
      evaluator, args, [](const Numbers& xs) { return variance(xs, true); }, RangeTexts::AsNumbers);
}
EvalResult varPA(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return functions::withAllNumbers(
      evaluator, args, [](const Numbers& xs) { return variance(xs, false); }, RangeTexts::AsNumbers);
}
EvalResult stDevA(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return functions::withAllNumbers(
      evaluator, args, [](const Numbers& xs) { return deviation(xs, true); }, RangeTexts::AsNumbers);
}
EvalResult stDevPA(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return functions::withAllNumbers(
      evaluator, args, [](const Numbers& xs) { return deviation(xs, false); }, RangeTexts::AsNumbers);
}

// ---- means ----

// GEOMEAN and HARMEAN take positive numbers only: #NUM! for any other, and
// for none at all.
EvalResult geoMean(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return functions::withAllNumbers(evaluator, args, [](const Numbers& xs) {
    if (xs.empty() || std::any_of(xs.begin(), xs.end(), [](double x) { return x <= 0; })) return Value(ErrorCode::Num);
    double logs = 0;  // a sum of logarithms, where a product would overflow
    for (double x : xs) logs += std::log(x);
    return numberResult(std::exp(logs / static_cast<double>(xs.size())));
  });
}

EvalResult harMean(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return functions::withAllNumbers(evaluator, args, [](const Numbers& xs) {
    if (xs.empty() || std::any_of(xs.begin(), xs.end(), [](double x) { return x <= 0; })) return Value(ErrorCode::Num);
    double reciprocals = 0;
    for (double x : xs) reciprocals += 1 / x;
    return numberResult(static_cast<double>(xs.size()) / reciprocals);
  });
}

// TRIMMEAN(array, fraction): the mean without the fraction of the numbers at
// the two ends, half at each; the count left out is rounded down to even.
EvalResult trimMean(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  functions::NumbersOrError numbers = functions::collectNumbers(evaluator, args, 0, 1);
  if (const auto* error = std::get_if<ErrorCode>(&numbers)) return Value(*error);
  const functions::NumberOrError fraction = functions::numberArg(args, 1);
  if (const auto* error = std::get_if<ErrorCode>(&fraction)) return Value(*error);
  auto& xs = std::get<Numbers>(numbers);
  const double p = std::get<double>(fraction);
  if (xs.empty() || p < 0 || p >= 1) return Value(ErrorCode::Num);
  const auto perEnd = static_cast<std::size_t>(std::floor(static_cast<double>(xs.size()) * p / 2));
  std::sort(xs.begin(), xs.end());
  const Numbers kept(xs.begin() + static_cast<std::ptrdiff_t>(perEnd), xs.end() - static_cast<std::ptrdiff_t>(perEnd));
  return numberResult(meanOf(kept));
}

// FREQUENCY(data, bins): a column of counts, one for each bin (the numbers
// above the bin below it and at most the bin itself, bins taken in order of
// value though counted where they stand) and one more for the numbers above
// every bin. A cell shows the first count.
EvalResult frequency(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  functions::NumbersOrError data = functions::collectNumbers(evaluator, args, 0, 1);
  if (const auto* error = std::get_if<ErrorCode>(&data)) return Value(*error);
  functions::NumbersOrError bins = functions::collectNumbers(evaluator, args, 1, 2);
  if (const auto* error = std::get_if<ErrorCode>(&bins)) return Value(*error);
  const Numbers& edges = std::get<Numbers>(bins);
  std::vector<std::size_t> order(edges.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return edges[a] < edges[b]; });
  std::vector<double> counts(edges.size() + 1, 0.0);
  for (double x : std::get<Numbers>(data)) {
    const auto at = std::partition_point(order.begin(), order.end(), [&](std::size_t i) { return edges[i] < x; });
    ++counts[at == order.end() ? edges.size() : *at];
  }
  auto column = std::make_shared<Array>(static_cast<std::int32_t>(counts.size()), 1);
  for (std::size_t i = 0; i < counts.size(); ++i) column->values[i] = Value(counts[i]);
  return ArrayPtr(std::move(column));
}

// The mean of the absolute deviations from the mean.
EvalResult aveDev(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return functions::withAllNumbers(evaluator, args, [](const Numbers& xs) {
    if (xs.empty()) return Value(ErrorCode::Num);
    const double mean = meanOf(xs);
    double total = 0;
    for (double x : xs) total += std::fabs(x - mean);
    return numberResult(total / static_cast<double>(xs.size()));
  });
}

constexpr FunctionInfo kStatistical[] = {
    {"AVEDEV", 1, -1, aveDev, "r"},
    {"AVERAGE", 1, -1, average, "r"},
    {"AVERAGEA", 1, -1, averageA, "r"},
    {"AVERAGEIF", 2, 3, functions::averageIf, "rsr"},
    {"AVERAGEIFS", 3, -1, functions::averageIfs, "rrs*"},
    {"CORREL", 2, 2, functions::correl, "a"},
    {"COUNT", 1, -1, count, "r"},
    {"COUNTA", 1, -1, countA, "r"},
    {"COUNTBLANK", 1, 1, countBlank, "r"},
    {"COUNTIF", 2, 2, functions::countIf, "rs"},
    {"COUNTIFS", 2, -1, functions::countIfs, "rs*"},
    {"DEVSQ", 1, -1, devSq, "r"},
    {"FORECAST", 3, 3, functions::forecast, "saa"},
    {"FORECAST.LINEAR", 3, 3, functions::forecast, "saa"},
    {"FREQUENCY", 2, 2, frequency, "a"},
    {"GEOMEAN", 1, -1, geoMean, "r"},
    {"HARMEAN", 1, -1, harMean, "r"},
    {"INTERCEPT", 2, 2, functions::intercept, "a"},
    {"LARGE", 2, 2, large, "rs"},
    {"MAX", 1, -1, maxOf, "r"},
    {"MAXA", 1, -1, maxA, "r"},
    {"MAXIFS", 3, -1, functions::maxIfs, "rrs*"},
    {"MEDIAN", 1, -1, median, "r"},
    {"MIN", 1, -1, minOf, "r"},
    {"MINA", 1, -1, minA, "r"},
    {"MINIFS", 3, -1, functions::minIfs, "rrs*"},
    {"MODE", 1, -1, mode, "r"},
    {"MODE.SNGL", 1, -1, mode, "r"},
    {"NORM.DIST", 4, 4, functions::normDist},
    {"NORM.INV", 3, 3, functions::normInv},
    {"NORM.S.DIST", 2, 2, functions::normSDist},
    {"NORM.S.INV", 1, 1, functions::normSInv},
    {"NORMDIST", 4, 4, functions::normDist},
    {"NORMINV", 3, 3, functions::normInv},
    {"NORMSINV", 1, 1, functions::normSInv},
    {"PERCENTILE", 2, 2, functions::percentileInc, "rs"},
    {"PERCENTILE.EXC", 2, 2, functions::percentileExc, "rs"},
    {"PERCENTILE.INC", 2, 2, functions::percentileInc, "rs"},
    {"PERCENTRANK", 2, 3, functions::percentRank, "rs"},
    {"PERCENTRANK.EXC", 2, 3, functions::percentRankExc, "rs"},
    {"PERCENTRANK.INC", 2, 3, functions::percentRank, "rs"},
    {"QUARTILE", 2, 2, functions::quartileInc, "rs"},
    {"QUARTILE.EXC", 2, 2, functions::quartileExc, "rs"},
    {"QUARTILE.INC", 2, 2, functions::quartileInc, "rs"},
    {"RANK", 2, 3, functions::rankEq, "srs"},
    {"RANK.AVG", 2, 3, functions::rankAvg, "srs"},
    {"RANK.EQ", 2, 3, functions::rankEq, "srs"},
    {"SLOPE", 2, 2, functions::slope, "a"},
    {"SMALL", 2, 2, small, "rs"},
    {"STANDARDIZE", 3, 3, functions::standardize},
    {"STDEV", 1, -1, stDev, "r"},
    {"STDEV.P", 1, -1, stDevP, "r"},
    {"STDEV.S", 1, -1, stDev, "r"},
    {"STDEVA", 1, -1, stDevA, "r"},
    {"STDEVP", 1, -1, stDevP, "r"},
    {"STDEVPA", 1, -1, stDevPA, "r"},
    {"TRIMMEAN", 2, 2, trimMean, "rs"},
    {"VAR", 1, -1, var, "r"},
    {"VAR.P", 1, -1, varP, "r"},
    {"VAR.S", 1, -1, var, "r"},
    {"VARA", 1, -1, varA, "r"},
    {"VARP", 1, -1, varP, "r"},
    {"VARPA", 1, -1, varPA, "r"},
};

}  // namespace

std::span<const FunctionInfo> statisticalFunctions() { return kStatistical; }

}  // namespace tallowin::engine
