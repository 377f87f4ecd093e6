// The logical functions (IF, IFS, IFERROR, IFNA, SWITCH, CHOOSE, AND, OR,
// XOR, NOT) and the information functions that test a value (ISNUMBER,
// ISTEXT, ISBLANK, ISERROR, ISNA, …, TYPE, ERROR.TYPE).
#include <cmath>
#include <optional>

#include "engine/Coercion.h"
#include "engine/Functions.h"
#include "engine/Sheet.h"
#include "engine/Workbook.h"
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

EvalResult xorFunction(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  const LogicalTally tally = tallyLogicals(evaluator, args);
  if (tally.error) return Value(*tally.error);
  if (tally.values == 0) return Value(ErrorCode::Value);
  return Value(tally.trues % 2 == 1);
}

EvalResult trueFunction(Evaluator&, CallArgs&, SheetId, CellPos) { return Value(true); }
EvalResult falseFunction(Evaluator&, CallArgs&, SheetId, CellPos) { return Value(false); }

// The first argument unless it is #N/A; other errors pass through.
EvalResult ifNa(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const Value v = args.scalar(0);
  if (v.isError() && v.asError() == ErrorCode::NA) return passOn(args, 1);
  return passOn(args, 0);
}

// IFS(test1, value1, …): the value of the first test that is TRUE; #N/A
// when none is. Tests after it are not computed.
EvalResult ifs(Evaluator&, CallArgs& args, SheetId, CellPos) {
  if (args.size() % 2 != 0) return Value(ErrorCode::Value);
  for (std::size_t i = 0; i < args.size(); i += 2) {
    const auto test = toBoolean(args.scalar(i));
    if (const auto* error = std::get_if<ErrorCode>(&test)) return Value(*error);
    if (std::get<bool>(test)) return passOn(args, i + 1);
  }
  return Value(ErrorCode::NA);
}

// SWITCH(value, case1, result1, …, [default]): the result of the first case
// equal to the value (texts without case, kinds must agree), else the
// default, else #N/A.
EvalResult switchFunction(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const Value value = args.scalar(0);
  if (value.isError()) return value;
  std::size_t i = 1;
  for (; i + 1 < args.size(); i += 2) {
    const Value candidate = args.scalar(i);
    if (candidate.isError()) return candidate;
    if (candidate.kind() == value.kind() && compareValues(candidate, value) == 0) return passOn(args, i + 1);
  }
  if (i < args.size()) return passOn(args, i);
  return Value(ErrorCode::NA);
}

// CHOOSE(n, value1, …): the n-th value as it is (a reference stays one, so
// SUM(CHOOSE(2, A1:A3, B1:B3)) sums B1:B3); n truncated, out of range #VALUE!.
EvalResult choose(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const functions::IntegerOrError n = functions::integerArg(args, 0);
  if (const auto* error = std::get_if<ErrorCode>(&n)) return Value(*error);
  const std::int64_t at = std::get<std::int64_t>(n);
  if (at < 1 || at >= static_cast<std::int64_t>(args.size())) return Value(ErrorCode::Value);
  return passOn(args, static_cast<std::size_t>(at));
}

EvalResult isNumber(Evaluator&, CallArgs& args, SheetId, CellPos) { return Value(args.scalar(0).isNumber()); }
EvalResult isText(Evaluator&, CallArgs& args, SheetId, CellPos) { return Value(args.scalar(0).isText()); }
EvalResult isBlank(Evaluator&, CallArgs& args, SheetId, CellPos) { return Value(args.scalar(0).isEmpty()); }
EvalResult isError(Evaluator&, CallArgs& args, SheetId, CellPos) { return Value(args.scalar(0).isError()); }
EvalResult isNa(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const Value v = args.scalar(0);
  return Value(v.isError() && v.asError() == ErrorCode::NA);
}
EvalResult isErr(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const Value v = args.scalar(0);
  return Value(v.isError() && v.asError() != ErrorCode::NA);
}
EvalResult isLogical(Evaluator&, CallArgs& args, SheetId, CellPos) { return Value(args.scalar(0).isBoolean()); }
EvalResult isNonText(Evaluator&, CallArgs& args, SheetId, CellPos) { return Value(!args.scalar(0).isText()); }

// ISEVEN and ISODD read a number (a blank is 0); a boolean or a text that is
// no number is #VALUE!.
Value parity(CallArgs& args, bool wantEven) {
  const Value v = args.scalar(0);
  if (v.isBoolean()) return Value(ErrorCode::Value);
  const auto n = toNumber(v);
  if (const auto* error = std::get_if<ErrorCode>(&n)) return Value(*error);
  const bool isEven = std::fmod(std::trunc(std::get<double>(n)), 2.0) == 0;
  return Value(isEven == wantEven);
}
EvalResult isEven(Evaluator&, CallArgs& args, SheetId, CellPos) { return parity(args, true); }
EvalResult isOdd(Evaluator&, CallArgs& args, SheetId, CellPos) { return parity(args, false); }

EvalResult isFormula(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  const auto ref = args.reference(0);
  if (!ref) return Value(ErrorCode::Value);
  const Sheet* target = evaluator.workbook().sheetById(ref->sheet);
  const Cell* cell = target ? target->store().find(ref->area.topLeft()) : nullptr;
  return Value(cell && cell->formula != nullptr);
}

EvalResult na(Evaluator&, CallArgs&, SheetId, CellPos) { return Value(ErrorCode::NA); }

// TYPE: 1 number (a blank too), 2 text, 4 boolean, 16 error, 64 array.
EvalResult type(Evaluator&, CallArgs& args, SheetId, CellPos) {
  if (std::holds_alternative<ArrayPtr>(args[0])) return Value(64.0);
  switch (args.scalar(0).kind()) {
    case ValueKind::Text: return Value(2.0);
    case ValueKind::Boolean: return Value(4.0);
    case ValueKind::Error: return Value(16.0);
    default: return Value(1.0);
  }
}

// ERROR.TYPE: #NULL! 1, #DIV/0! 2, #VALUE! 3, #REF! 4, #NAME? 5, #NUM! 6,
// #N/A 7; a value that is no error gives #N/A.
EvalResult errorType(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const Value v = args.scalar(0);
  if (!v.isError()) return Value(ErrorCode::NA);
  switch (v.asError()) {
    case ErrorCode::Null: return Value(1.0);
    case ErrorCode::Div0: return Value(2.0);
    case ErrorCode::Value: return Value(3.0);
    case ErrorCode::Ref: return Value(4.0);
    case ErrorCode::Name: return Value(5.0);
    case ErrorCode::Num: return Value(6.0);
    case ErrorCode::NA: return Value(7.0);
  }
  return Value(ErrorCode::NA);
}

constexpr FunctionInfo kLogical[] = {
    {"CHOOSE", 2, -1, choose, "sr"},
    {"ERROR.TYPE", 1, 1, errorType},
    {"FALSE", 0, 0, falseFunction},
    {"IFNA", 2, 2, ifNa},
    {"IFS", 2, -1, ifs},
    {"ISERR", 1, 1, isErr},
    {"ISEVEN", 1, 1, isEven},
    {"ISFORMULA", 1, 1, isFormula, "r"},
    {"ISLOGICAL", 1, 1, isLogical},
    {"ISNA", 1, 1, isNa},
    {"ISNONTEXT", 1, 1, isNonText},
    {"ISODD", 1, 1, isOdd},
    {"NA", 0, 0, na},
    {"SWITCH", 3, -1, switchFunction},
    {"TRUE", 0, 0, trueFunction},
    {"TYPE", 1, 1, type, "r"},
    {"XOR", 1, -1, xorFunction, "r"},
    {"AND", 1, -1, andFunction, "r"},
    {"IF", 2, 3, ifFunction},
    {"IFERROR", 2, 2, ifError},
    {"ISBLANK", 1, 1, isBlank},
    {"ISERROR", 1, 1, isError},
    {"ISNUMBER", 1, 1, isNumber},
    {"ISTEXT", 1, 1, isText},
    {"NOT", 1, 1, notFunction},
    {"OR", 1, -1, orFunction, "r"},
};

}  // namespace

std::span<const FunctionInfo> logicalFunctions() { return kLogical; }

}  // namespace tallowin::engine
