#pragma once

// Reading numbers from function arguments. The spreadsheet reads them in two
// modes: in "reference mode" (a range such as C3:C999, or OFFSET(...)) only
// the cells holding numbers take part and text, booleans and blanks are
// skipped; in "direct mode" (a value written as the argument or computed by
// an expression) a boolean is 1 or 0, a text that reads as a number is that
// number and any other text is #VALUE!. SUM, AVERAGE, MAX, STDEV and their
// kin all read their arguments this way.

#include <cstdint>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/Coercion.h"
#include "engine/DateSystem.h"
#include "engine/Evaluator.h"

namespace tallowin::engine::functions {

using NumberOrError = std::variant<double, ErrorCode>;

// What happens to an error value met among the arguments.
enum class ErrorPolicy {
  Propagate,  // the function's result is that error (SUM, AVERAGE, MAX, …)
  Skip,       // it is passed over, as COUNT does
};

// Calls f(const Value&) for every value of a range argument that is not
// blank: a reference's cells column by column, or an array's elements row
// by row (an array is read the way a range is). False, and nothing visited,
// when the argument is a single value.
template <class F>
bool forEachRangeValue(Evaluator& evaluator, const EvalResult& arg, F&& f) {
  if (const auto* ref = std::get_if<Reference>(&arg)) {
    evaluator.forEachValue(*ref, [&](CellPos, const Value& value) { f(value); });
    return true;
  }
  if (const auto* array = std::get_if<ArrayPtr>(&arg)) {
    for (const Value& value : (*array)->values)
      if (!value.isEmpty()) f(value);
    return true;
  }
  return false;
}

// What the A-functions (AVERAGEA, MAXA, STDEVA, …) add: in a range a text
// is 0 and a boolean 1 or 0, instead of being passed over.
enum class RangeTexts { Skip, AsNumbers };

// Calls f(double) for every number of argument i, in order (a reference's
// cells column by column). Returns the first error met under Propagate.
// A missing argument (SUM(1,)) is the number 0 in direct mode.
template <class F>
std::optional<ErrorCode> forEachNumberOf(Evaluator& evaluator, CallArgs& args, std::size_t i, ErrorPolicy policy, F&& f,
                                         RangeTexts texts = RangeTexts::Skip) {
  const EvalResult& arg = args[i];
  std::optional<ErrorCode> firstError;
  const bool isRange = forEachRangeValue(evaluator, arg, [&](const Value& value) {
    if (value.isNumber()) {
      if (!firstError) f(value.asNumber());
    } else if (value.isError()) {
      if (policy == ErrorPolicy::Propagate && !firstError) firstError = value.asError();
    } else if (texts == RangeTexts::AsNumbers && !firstError) {
      f(value.isBoolean() && value.asBoolean() ? 1.0 : 0.0);
    }
  });
  if (isRange) return firstError;
  const auto number = toNumber(std::get<Value>(arg));
  if (const auto* error = std::get_if<ErrorCode>(&number)) {
    if (policy == ErrorPolicy::Propagate) return *error;
    return std::nullopt;
  }
  f(std::get<double>(number));
  return std::nullopt;
}

// forEachNumberOf over the arguments first .. last-1.
template <class F>
std::optional<ErrorCode> forEachNumber(Evaluator& evaluator, CallArgs& args, std::size_t first, std::size_t last,
                                       ErrorPolicy policy, F&& f, RangeTexts texts = RangeTexts::Skip) {
  for (std::size_t i = first; i < last && i < args.size(); ++i)
    if (auto error = forEachNumberOf(evaluator, args, i, policy, f, texts)) return error;
  return std::nullopt;
}

// Every number of the arguments first .. last-1, in order; or the first error.
using NumbersOrError = std::variant<std::vector<double>, ErrorCode>;
NumbersOrError collectNumbers(Evaluator& evaluator, CallArgs& args, std::size_t first, std::size_t last,
                              RangeTexts texts = RangeTexts::Skip);
inline NumbersOrError collectAllNumbers(Evaluator& evaluator, CallArgs& args) {
  return collectNumbers(evaluator, args, 0, args.size());
}

// The value of `statistic(std::vector<double>&)` over every number of all
// the arguments, or the first error among them.
template <class Statistic>
Value withAllNumbers(Evaluator& evaluator, CallArgs& args, Statistic&& statistic, RangeTexts texts = RangeTexts::Skip) {
  NumbersOrError numbers = collectNumbers(evaluator, args, 0, args.size(), texts);
  if (const auto* error = std::get_if<ErrorCode>(&numbers)) return Value(*error);
  return statistic(std::get<std::vector<double>>(numbers));
}

// One argument as a single number: a range is narrowed to the cell in the
// formula's row or column; empty is 0, a boolean 1 or 0, a text that reads as
// a number that number; other text #VALUE!; errors pass through.
NumberOrError numberArg(CallArgs& args, std::size_t i);

// numberArg truncated toward zero and clamped to ±limit, for counts and
// positions (OFFSET's rows, LEFT's length, ROUND's digits). A limit well
// beyond any grid size keeps the arithmetic in range while still failing
// the caller's own bounds checks.
using IntegerOrError = std::variant<std::int64_t, ErrorCode>;
IntegerOrError integerArg(CallArgs& args, std::size_t i, std::int64_t limit = std::int64_t{1} << 40);

// A function's number result: the number as a value (infinities and NaN
// become #NUM!), or the error.
Value toResult(const NumberOrError& number);

// An optional argument read as a number: `otherwise` when it is not given
// or left empty (LOG(8,) is LOG(8)).
NumberOrError numberArgOr(CallArgs& args, std::size_t i, double otherwise);

// An argument read as a boolean: a number is TRUE unless 0, the texts TRUE
// and FALSE in any case, other text #VALUE!; `otherwise` when not given.
std::variant<bool, ErrorCode> booleanArg(CallArgs& args, std::size_t i, bool otherwise);

// An argument read as a date serial of `system`, whole days (the time of
// day dropped), given back as the 1900 system's serial of that day: #NUM!
// before the system's day 0 or after 9999-12-31 (2958465 in the 1900 system).
IntegerOrError dateArg(CallArgs& args, std::size_t i, DateSystem system = DateSystem::From1900);

inline Value asResult(const Value& value) { return value; }
inline Value asResult(double number) { return numberResult(number); }

// f(x...) of the first arguments, each read as a number with numberArg: the
// first error among them, else f's value (a double goes through
// numberResult, so an infinite or NaN result is #NUM!).
template <class F>
Value ofNumbers(CallArgs& args, F&& f) {
  if constexpr (std::is_invocable_v<F, double>) {
    const NumberOrError x = numberArg(args, 0);
    if (const auto* error = std::get_if<ErrorCode>(&x)) return Value(*error);
    return asResult(f(std::get<double>(x)));
  } else {
    const NumberOrError x = numberArg(args, 0);
    if (const auto* error = std::get_if<ErrorCode>(&x)) return Value(*error);
    const NumberOrError y = numberArg(args, 1);
    if (const auto* error = std::get_if<ErrorCode>(&y)) return Value(*error);
    return asResult(f(std::get<double>(x), std::get<double>(y)));
  }
}

}  // namespace tallowin::engine::functions
