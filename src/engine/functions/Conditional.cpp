// COUNTIF, SUMIF and AVERAGEIF over the shared criteria matcher.
#include "engine/functions/Conditional.h"

#include <optional>

#include "engine/Coercion.h"
#include "engine/functions/Criteria.h"

namespace tallowin::engine::functions {
namespace {

// The range argument: a reference, else the argument's error, else #VALUE!.
std::variant<Reference, ErrorCode> rangeArg(CallArgs& args, std::size_t i) {
  if (auto ref = args.reference(i)) return *ref;
  const Value v = args.scalar(i);
  return v.isError() ? v.asError() : ErrorCode::Value;
}

// The sum and count of the numbers of the cells whose partner in the range
// meets the criterion: SUMIF(range, criteria, [sum_range]) and AVERAGEIF.
struct MatchedNumbers {
  double sum = 0;
  double count = 0;
  std::optional<ErrorCode> error;
};

std::variant<MatchedNumbers, ErrorCode> matchedNumbers(Evaluator& evaluator, CallArgs& args) {
  const auto range = rangeArg(args, 0);
  if (const auto* error = std::get_if<ErrorCode>(&range)) return *error;
  const Reference& criteriaRange = std::get<Reference>(range);
  Reference values = criteriaRange;
  if (args.size() > 2 && !args.isMissing(2)) {
    const auto given = rangeArg(args, 2);
    if (const auto* error = std::get_if<ErrorCode>(&given)) return *error;
    values = std::get<Reference>(given);
    values.area = sameSizeFrom(values.area, criteriaRange.area);
  }
  const Criterion criterion(args.scalar(1));
  MatchedNumbers matched;
  forEachMatchingValue(evaluator, criteriaRange, values, criterion, [&](const Value& v) {
    if (v.isNumber()) {
      matched.sum += v.asNumber();
      ++matched.count;
    } else if (v.isError() && !matched.error) {
      matched.error = v.asError();
    }
  });
  if (matched.error) return *matched.error;
  return matched;
}

}  // namespace

EvalResult countIf(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  const auto range = rangeArg(args, 0);
  if (const auto* error = std::get_if<ErrorCode>(&range)) return Value(*error);
  return Value(countMatches(evaluator, std::get<Reference>(range), Criterion(args.scalar(1))));
}

EvalResult sumIf(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  const auto matched = matchedNumbers(evaluator, args);
  if (const auto* error = std::get_if<ErrorCode>(&matched)) return Value(*error);
  return numberResult(std::get<MatchedNumbers>(matched).sum);
}

EvalResult averageIf(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  const auto matched = matchedNumbers(evaluator, args);
  if (const auto* error = std::get_if<ErrorCode>(&matched)) return Value(*error);
  const MatchedNumbers& numbers = std::get<MatchedNumbers>(matched);
  if (numbers.count == 0) return Value(ErrorCode::Div0);
  return numberResult(numbers.sum / numbers.count);
}

}  // namespace tallowin::engine::functions
