#include "engine/functions/ReferenceText.h"

#include <string>

#include "engine/Address.h"
#include "engine/Coercion.h"
#include "engine/Sheet.h"
#include "engine/Workbook.h"
#include "engine/functions/ArgNumbers.h"

namespace tallowin::engine::functions {

// ADDRESS(row, col, [kind 1], [a1 TRUE], [sheet]): kind 1 $C$2, 2 C$2
// (the row absolute), 3 $C2, 4 C2; in R1C1 a relative part is written as the
// offset itself (R[2]C[3]).
EvalResult address(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const IntegerOrError row = integerArg(args, 0);
  if (const auto* error = std::get_if<ErrorCode>(&row)) return Value(*error);
  const IntegerOrError col = integerArg(args, 1);
  if (const auto* error = std::get_if<ErrorCode>(&col)) return Value(*error);
  const IntegerOrError kind = args.size() > 2 && !args.isMissing(2) ? integerArg(args, 2) : std::int64_t{1};
  if (const auto* error = std::get_if<ErrorCode>(&kind)) return Value(*error);
  const auto a1 = booleanArg(args, 3, true);
  if (const auto* error = std::get_if<ErrorCode>(&a1)) return Value(*error);
  std::string prefix;
  if (args.size() > 4 && !args.isMissing(4)) {
    const auto sheetName = toText(args.scalar(4));
    if (const auto* error = std::get_if<ErrorCode>(&sheetName)) return Value(*error);
    prefix = quoteSheetNameIfNeeded(std::get<std::string>(sheetName)) + "!";
  }
  const std::int64_t r = std::get<std::int64_t>(row);
  const std::int64_t c = std::get<std::int64_t>(col);
  const std::int64_t k = std::get<std::int64_t>(kind);
  if (!isValidRow(r) || !isValidCol(c) || k < 1 || k > 4) return Value(ErrorCode::Value);
  const bool rowAbsolute = k == 1 || k == 2;
  const bool colAbsolute = k == 1 || k == 3;
  const std::string rowText = std::to_string(r);
  const std::string colText = std::to_string(c);
  if (std::get<bool>(a1)) {
    return Value(prefix + (colAbsolute ? "$" : "") + columnName(static_cast<std::int32_t>(c)) +
                 (rowAbsolute ? "$" : "") + rowText);
  }
  return Value(prefix + "R" + (rowAbsolute ? rowText : "[" + rowText + "]") + "C" +
               (colAbsolute ? colText : "[" + colText + "]"));
}

// INDIRECT(text, [a1 TRUE]): the reference the text names, on the formula's
// own sheet unless it names another ("成绩!B3:B50", "'高一 (1)'!A1");
// #REF! for a text that names no cells.
EvalResult indirect(Evaluator& evaluator, CallArgs& args, SheetId sheet, CellPos origin) {
  const auto text = toText(args.scalar(0));
  if (const auto* error = std::get_if<ErrorCode>(&text)) return Value(*error);
  const auto a1 = booleanArg(args, 1, true);
  if (const auto* error = std::get_if<ErrorCode>(&a1)) return Value(*error);
  std::string_view rest = std::get<std::string>(text);
  SheetId target = sheet;
  if (const auto prefix = parseSheetPrefix(rest)) {
    const Sheet* named = evaluator.workbook().findSheet(prefix->name);
    if (!named) return Value(ErrorCode::Ref);
    target = named->id();
    rest.remove_prefix(prefix->length);
  }
  const auto parsed = parseAreaRef(rest, std::get<bool>(a1) ? Notation::A1 : Notation::R1C1, origin);
  if (!parsed || parsed->length != rest.size()) return Value(ErrorCode::Ref);
  const auto area = resolveArea(parsed->ref, origin);
  if (!area) return Value(ErrorCode::Ref);
  return Reference{target, *area};
}

}  // namespace tallowin::engine::functions
