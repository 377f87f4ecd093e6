// The statistical functions: counting (COUNT, COUNTA, COUNTBLANK), the
// descriptive statistics over the numbers of their arguments (AVERAGE, MAX,
// MIN, MEDIAN, MODE, LARGE, SMALL, STDEV, STDEVP, VAR, VARP, DEVSQ, AVEDEV),
// and the table of the group, which also lists the conditional counts of
// Conditional.cpp and the ranks of Ranking.cpp.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "engine/Functions.h"
#include "engine/functions/ArgNumbers.h"
#include "engine/functions/Conditional.h"
#include "engine/functions/Ranking.h"

namespace tallowin::engine {
namespace {

using functions::ErrorPolicy;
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

std::variant<Summary, ErrorCode> summarize(Evaluator& evaluator, CallArgs& args) {
  Summary s;
  const auto error = functions::forEachNumber(evaluator, args, 0, args.size(), ErrorPolicy::Propagate, [&](double x) {
    ++s.count;
    s.sum += x;
    s.min = std::min(s.min, x);
    s.max = std::max(s.max, x);
  });
  if (error) return *error;
  return s;
}

// f(const Summary&) over the arguments, or their first error.
template <class F>
Value fromSummary(Evaluator& evaluator, CallArgs& args, F&& f) {
  const auto summary = summarize(evaluator, args);
  if (const auto* error = std::get_if<ErrorCode>(&summary)) return Value(*error);
  return f(std::get<Summary>(summary));
}

EvalResult average(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return fromSummary(evaluator, args, [](const Summary& s) {
    return s.count == 0 ? Value(ErrorCode::Div0) : numberResult(s.sum / s.count);
  });
}

EvalResult maxOf(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return fromSummary(evaluator, args, [](const Summary& s) { return Value(s.count == 0 ? 0.0 : s.max); });
}

EvalResult minOf(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return fromSummary(evaluator, args, [](const Summary& s) { return Value(s.count == 0 ? 0.0 : s.min); });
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
    {"AVERAGEIF", 2, 3, functions::averageIf, "rsr"},
    {"COUNT", 1, -1, count, "r"},
    {"COUNTA", 1, -1, countA, "r"},
    {"COUNTBLANK", 1, 1, countBlank, "r"},
    {"COUNTIF", 2, 2, functions::countIf, "rs"},
    {"DEVSQ", 1, -1, devSq, "r"},
    {"LARGE", 2, 2, large, "rs"},
    {"MAX", 1, -1, maxOf, "r"},
    {"MEDIAN", 1, -1, median, "r"},
    {"MIN", 1, -1, minOf, "r"},
    {"MODE", 1, -1, mode, "r"},
    {"PERCENTRANK", 2, 3, functions::percentRank, "rs"},
    {"RANK", 2, 3, functions::rankEq, "srs"},
    {"RANK.AVG", 2, 3, functions::rankAvg, "srs"},
    {"RANK.EQ", 2, 3, functions::rankEq, "srs"},
    {"SMALL", 2, 2, small, "rs"},
    {"STDEV", 1, -1, stDev, "r"},
    {"STDEVP", 1, -1, stDevP, "r"},
    {"VAR", 1, -1, var, "r"},
    {"VARP", 1, -1, varP, "r"},
};

}  // namespace

std::span<const FunctionInfo> statisticalFunctions() { return kStatistical; }

}  // namespace tallowin::engine
