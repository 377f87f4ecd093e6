#include "engine/functions/ArgNumbers.h"

#include <algorithm>
#include <cmath>

namespace tallowin::engine::functions {

namespace {
constexpr double kLastDateSerial = 2958465;  // 9999-12-31
}  // namespace

NumbersOrError collectNumbers(Evaluator& evaluator, CallArgs& args, std::size_t first, std::size_t last,
                              RangeTexts texts) {
  std::vector<double> numbers;
  const auto error = forEachNumber(
      evaluator, args, first, last, ErrorPolicy::Propagate, [&](double n) { numbers.push_back(n); }, texts);
  if (error) return *error;
  return numbers;
}

NumberOrError numberArg(CallArgs& args, std::size_t i) { return toNumber(args.scalar(i)); }

IntegerOrError integerArg(CallArgs& args, std::size_t i, std::int64_t limit) {
  const NumberOrError number = numberArg(args, i);
  if (const auto* error = std::get_if<ErrorCode>(&number)) return *error;
  const double limitAsDouble = static_cast<double>(limit);
  const double truncated = std::clamp(std::trunc(std::get<double>(number)), -limitAsDouble, limitAsDouble);
  return static_cast<std::int64_t>(truncated);
}

Value toResult(const NumberOrError& number) {
  if (const auto* error = std::get_if<ErrorCode>(&number)) return Value(*error);
  return numberResult(std::get<double>(number));
}

NumberOrError numberArgOr(CallArgs& args, std::size_t i, double otherwise) {
  if (args.isMissing(i)) return otherwise;
  return numberArg(args, i);
}

std::variant<bool, ErrorCode> booleanArg(CallArgs& args, std::size_t i, bool otherwise) {
  if (args.isMissing(i)) return otherwise;
  return toBoolean(args.scalar(i));
}

IntegerOrError dateArg(CallArgs& args, std::size_t i, DateSystem system) {
  const NumberOrError number = numberArg(args, i);
  if (const auto* error = std::get_if<ErrorCode>(&number)) return *error;
  const double serial = std::floor(std::get<double>(number));
  if (serial < 0) return ErrorCode::Num;
  const double from1900 = serial + static_cast<double>(serialShift(system));
  if (from1900 > kLastDateSerial) return ErrorCode::Num;
  return static_cast<std::int64_t>(from1900);
}

}  // namespace tallowin::engine::functions
