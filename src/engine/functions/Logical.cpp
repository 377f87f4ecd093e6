// The logical functions (IF, IFERROR, AND, OR, NOT) and the information
// functions that test a value's kind (ISNUMBER, ISTEXT, ISBLANK, ISERROR).
#include <optional>

#include "engine/Coercion.h"
#include "engine/Functions.h"
#include "engine/functions/ArgNumbers.h"

namespace tallowin::engine {
namespace {

// The value of an argument that a function hands back as its result: an
// argument left empty (IF(TRUE,,2)) stands for 0.
EvalResult passOn(CallArgs& args, std::size_t i) {
  if (args.isMissing(i)) return Value(0.0);
  return args[i];
}

// Only the branch taken is computed; a branch that is not written at all
// gives FALSE (IF(FALSE,1) is FALSE).
EvalResult ifFunction(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const Value condition = args.scalar(0);
  if (condition.isError()) return condition;
  const auto taken = toBoolean(condition);
  if (const auto* error = std::get_if<ErrorCode>(&taken)) return Value(*error);
  const std::size_t branch = std::get<bool>(taken) ? 1 : 2;
  if (branch >= args.size()) return Value(false);
  return passOn(args, branch);
}

// The first argument as it is (a reference stays a reference), unless its
// value is an error.
EvalResult ifError(Evaluator&, CallArgs& args, SheetId, CellPos) {
  if (args.scalar(0).isError()) return passOn(args, 1);
  return passOn(args, 0);
}

// The logical values of AND and OR's arguments. References give their
// booleans and numbers (not zero is TRUE) and skip text; values given
// directly are read as booleans ("TRUE" too); any error is the result.
struct LogicalTally {
  std::size_t values = 0;
  std::size_t trues = 0;
  std::optional<ErrorCode> error;

  void add(bool b) {
    ++values;
    trues += b ? 1 : 0;
  }
};

LogicalTally tallyLogicals(Evaluator& evaluator, CallArgs& args) {
  LogicalTally tally;
  for (std::size_t i = 0; i < args.size() && !tally.error; ++i) {
    const EvalResult& arg = args[i];
    const bool isRange = functions::forEachRangeValue(evaluator, arg, [&](const Value& v) {
      if (tally.error) return;
      if (v.isBoolean()) tally.add(v.asBoolean());
      if (v.isNumber()) tally.add(v.asNumber() != 0.0);
      if (v.isError()) tally.error = v.asError();
    });
    if (isRange) continue;
    const auto b = toBoolean(std::get<Value>(arg));
    if (const auto* error = std::get_if<ErrorCode>(&b))
      tally.error = *error;
    else
      tally.add(std::get<bool>(b));
  }
  return tally;
}

Value logicalResult(const LogicalTally& tally, bool all) {
  if (tally.error) return Value(*tally.error);
  if (tally.values == 0) return Value(ErrorCode::Value);
  return Value(all ? tally.trues == tally.values : tally.trues > 0);
}

EvalResult andFunction(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return logicalResult(tallyLogicals(evaluator, args), true);
}

EvalResult orFunction(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  return logicalResult(tallyLogicals(evaluator, args), false);
}

EvalResult notFunction(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const auto b = toBoolean(args.scalar(0));
  if (const auto* error = std::get_if<ErrorCode>(&b)) return Value(*error);
  return Value(!std::get<bool>(b));
}

EvalResult isNumber(Evaluator&, CallArgs& args, SheetId, CellPos) { return Value(args.scalar(0).isNumber()); }
EvalResult isText(Evaluator&, CallArgs& args, SheetId, CellPos) { return Value(args.scalar(0).isText()); }
EvalResult isBlank(Evaluator&, CallArgs& args, SheetId, CellPos) { return Value(args.scalar(0).isEmpty()); }
EvalResult isError(Evaluator&, CallArgs& args, SheetId, CellPos) { return Value(args.scalar(0).isError()); }

constexpr FunctionInfo kLogical[] = {
    {"AND", 1, -1, andFunction, "r"}, {"IF", 2, 3, ifFunction},   {"IFERROR", 2, 2, ifError},
    {"ISBLANK", 1, 1, isBlank},       {"ISERROR", 1, 1, isError}, {"ISNUMBER", 1, 1, isNumber},
    {"ISTEXT", 1, 1, isText},         {"NOT", 1, 1, notFunction}, {"OR", 1, -1, orFunction, "r"},
};

}  // namespace

std::span<const FunctionInfo> logicalFunctions() { return kLogical; }

}  // namespace tallowin::engine
