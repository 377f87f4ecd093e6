// The text functions. Lengths and positions count Unicode code points, so
// LEN("张三") is 2 and LEFT("张三丰", 2) is "张三". This file has the pieces
// and joins; case in TextCase.cpp, searching and replacing in TextSearch.cpp,
// character codes and numbers read from text in TextCodes.cpp.
#include <optional>
#include <string>
#include <vector>

#include "engine/Array.h"
#include "engine/Coercion.h"
#include "engine/Functions.h"
#include "engine/NumberFormat.h"
#include "engine/NumberText.h"
#include "engine/TextUtil.h"
#include "engine/Workbook.h"
#include "engine/functions/ArgNumbers.h"
#include "engine/functions/Rounding.h"
#include "engine/functions/TextArgs.h"
#include "engine/functions/TextCase.h"
#include "engine/functions/TextCodes.h"
#include "engine/functions/TextSearch.h"

namespace tallowin::engine {
namespace {

using functions::codePoints;
using functions::lengthArg;
using functions::textArg;
using functions::TextOrError;

EvalResult len(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const TextOrError text = textArg(args, 0);
  if (const auto* error = std::get_if<ErrorCode>(&text)) return Value(*error);
  return Value(static_cast<double>(codePointCount(std::get<std::string>(text))));
}

// LEFT and RIGHT: the count is 1 when not written.
template <class Take>
Value endOfText(CallArgs& args, Take&& take) {
  const TextOrError text = textArg(args, 0);
  if (const auto* error = std::get_if<ErrorCode>(&text)) return Value(*error);
  std::variant<std::size_t, ErrorCode> count = std::size_t{1};
  if (args.size() > 1) count = lengthArg(args, 1);
  if (const auto* error = std::get_if<ErrorCode>(&count)) return Value(*error);
  return Value(take(std::get<std::string>(text), std::get<std::size_t>(count)));
}

EvalResult left(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return endOfText(args, [](const std::string& text, std::size_t n) { return codePoints(text, 0, n); });
}

EvalResult right(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return endOfText(args, [](const std::string& text, std::size_t n) {
    const std::size_t total = codePointCount(text);
    return codePoints(text, total - std::min(n, total), n);
  });
}

// MID(text, start, count): start counts from 1; a start past the end gives "".
EvalResult mid(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const TextOrError text = textArg(args, 0);
  if (const auto* error = std::get_if<ErrorCode>(&text)) return Value(*error);
  const auto start = lengthArg(args, 1);
  if (const auto* error = std::get_if<ErrorCode>(&start)) return Value(*error);
  const auto count = lengthArg(args, 2);
  if (const auto* error = std::get_if<ErrorCode>(&count)) return Value(*error);
  if (std::get<std::size_t>(start) < 1) return Value(ErrorCode::Value);
  return Value(codePoints(std::get<std::string>(text), std::get<std::size_t>(start) - 1, std::get<std::size_t>(count)));
}

// Leading and trailing spaces removed, inner runs of spaces made one. Only
// the ASCII space counts, as in the spreadsheet (not tabs, not U+3000).
EvalResult trim(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const TextOrError text = textArg(args, 0);
  if (const auto* error = std::get_if<ErrorCode>(&text)) return Value(*error);
  std::string out;
  bool pendingSpace = false;
  for (char c : std::get<std::string>(text)) {
    if (c == ' ') {
      pendingSpace = !out.empty();
      continue;
    }
    if (pendingSpace) out += ' ';
    pendingSpace = false;
    out += c;
  }
  return Value(std::move(out));
}

EvalResult concatenate(Evaluator&, CallArgs& args, SheetId, CellPos) {
  std::string out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const TextOrError text = textArg(args, i);
    if (const auto* error = std::get_if<ErrorCode>(&text)) return Value(*error);
    out += std::get<std::string>(text);
    if (out.size() > functions::kMaxTextLength && codePointCount(out) > functions::kMaxTextLength)
      return Value(ErrorCode::Value);
  }
  return Value(std::move(out));
}

// Calls f(text) for each value of argument i, a range's or array's row
// after row (blanks as ""), or for the argument's one value; the first error
// met is the result.
template <class F>
std::optional<ErrorCode> forEachText(Evaluator& evaluator, CallArgs& args, std::size_t i, F&& f) {
  const EvalResult& arg = args[i];
  if (std::holds_alternative<Value>(arg)) {
    const TextOrError text = toText(std::get<Value>(arg));
    if (const auto* error = std::get_if<ErrorCode>(&text)) return *error;
    f(std::get<std::string>(text));
    return std::nullopt;
  }
  const ArrayPtr values = evaluator.toArray(arg);  // held: a loop over a temporary's member would dangle
  for (const Value& v : values->values) {
    const TextOrError text = toText(v);
    if (const auto* error = std::get_if<ErrorCode>(&text)) return *error;
    f(std::get<std::string>(text));
  }
  return std::nullopt;
}

// CONCAT(text, ...): like CONCATENATE, and a range gives all its cells.
EvalResult concat(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  std::string out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const auto error = forEachText(evaluator, args, i, [&](const std::string& text) {
      if (out.size() <= 4 * functions::kMaxTextLength) out += text;  // beyond that, too long anyway
    });
    if (error) return Value(*error);
  }
  return functions::textResult(std::move(out));
}

// TEXTJOIN(delimiter, ignore empty, text, ...): the texts with the delimiter
// between them, empty ones left out when asked.
EvalResult textJoin(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  const TextOrError delimiter = textArg(args, 0);
  if (const auto* error = std::get_if<ErrorCode>(&delimiter)) return Value(*error);
  const auto ignoreEmpty = functions::booleanArg(args, 1, false);
  if (const auto* error = std::get_if<ErrorCode>(&ignoreEmpty)) return Value(*error);
  std::string out;
  bool first = true;
  for (std::size_t i = 2; i < args.size(); ++i) {
    const auto error = forEachText(evaluator, args, i, [&](const std::string& text) {
      if (text.empty() && std::get<bool>(ignoreEmpty)) return;
      if (out.size() > 4 * functions::kMaxTextLength) return;  // too long anyway
      if (!first) out += std::get<std::string>(delimiter);
      out += text;
      first = false;
    });
    if (error) return Value(*error);
  }
  return functions::textResult(std::move(out));
}

// REPT(text, times): times truncated; negative #VALUE!, as is a result
// longer than a cell holds.
EvalResult rept(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const TextOrError text = textArg(args, 0);
  if (const auto* error = std::get_if<ErrorCode>(&text)) return Value(*error);
  const auto times = lengthArg(args, 1);
  if (const auto* error = std::get_if<ErrorCode>(&times)) return Value(*error);
  const std::string& once = std::get<std::string>(text);
  const std::size_t n = std::get<std::size_t>(times);
  if (once.empty() || n == 0) return Value("");
  if (n > functions::kMaxTextLength || codePointCount(once) * n > functions::kMaxTextLength)
    return Value(ErrorCode::Value);
  std::string out;
  out.reserve(once.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += once;
  return Value(std::move(out));
}

// EXACT(a, b): equal texts, case and all.
EvalResult exact(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const TextOrError a = textArg(args, 0);
  if (const auto* error = std::get_if<ErrorCode>(&a)) return Value(*error);
  const TextOrError b = textArg(args, 1);
  if (const auto* error = std::get_if<ErrorCode>(&b)) return Value(*error);
  return Value(std::get<std::string>(a) == std::get<std::string>(b));
}

// T(value): a text as it is, anything else the empty text; errors pass.
EvalResult t(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const Value v = args.scalar(0);
  if (v.isText() || v.isError()) return v;
  return Value("");
}

// N(value): a number as it is, TRUE 1, anything else 0; errors pass.
EvalResult n(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const Value v = args.scalar(0);
  if (v.isNumber() || v.isError()) return v;
  if (v.isBoolean()) return Value(v.asBoolean() ? 1.0 : 0.0);
  return Value(0.0);
}

// TEXT(value, format): the value written with a number format code (see
// NumberFormat.h); a text that reads as a number is that number, another
// text goes through the code's text section. #VALUE! for a code that cannot
// be read.
EvalResult text(Evaluator& evaluator, CallArgs& args, SheetId, CellPos) {
  const Value v = args.scalar(0);
  if (v.isError()) return v;
  const TextOrError code = textArg(args, 1);
  if (const auto* error = std::get_if<ErrorCode>(&code)) return Value(*error);
  std::optional<double> number;
  if (v.isNumber() || v.isEmpty()) number = v.isNumber() ? v.asNumber() : 0.0;
  if (v.isText()) number = parseNumberText(v.asText());
  if (!number) {
    const TextOrError shown = toText(v);
    return Value(formatText(std::get<std::string>(shown), std::get<std::string>(code)));
  }
  const auto out = formatNumber(*number, std::get<std::string>(code), evaluator.workbook().dateSystem());
  return out ? functions::textResult(*out) : Value(ErrorCode::Value);
}

// The number rounded to `decimals` (negative ones round to tens, hundreds,
// ...) and written with that many decimals through the number format made
// by `codeFor` from the digits part ("#,##0.00"): FIXED and DOLLAR.
template <class CodeFor>
Value roundedAndWritten(CallArgs& args, bool grouped, CodeFor&& codeFor) {
  const functions::NumberOrError x = functions::numberArg(args, 0);
  if (const auto* error = std::get_if<ErrorCode>(&x)) return Value(*error);
  const functions::IntegerOrError decimals =
      args.isMissing(1) ? functions::IntegerOrError(std::int64_t{2}) : functions::integerArg(args, 1);
  if (const auto* error = std::get_if<ErrorCode>(&decimals)) return Value(*error);
  const std::int64_t places = std::get<std::int64_t>(decimals);
  if (places > 127) return Value(ErrorCode::Value);
  const double rounded =
      functions::roundDecimal(std::get<double>(x), static_cast<int>(std::max<std::int64_t>(places, -400)),
                              functions::RoundingMode::HalfAwayFromZero);
  std::string digits = grouped ? "#,##0" : "0";
  if (places > 0) digits += "." + std::string(static_cast<std::size_t>(places), '0');
  const auto out = formatNumber(rounded, codeFor(digits));
  return out ? Value(*out) : Value(ErrorCode::Value);
}

// FIXED(number, [decimals 2], [no commas FALSE]): thousands grouped unless
// asked not to.
EvalResult fixed(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const auto noCommas = functions::booleanArg(args, 2, false);
  if (const auto* error = std::get_if<ErrorCode>(&noCommas)) return Value(*error);
  return roundedAndWritten(args, !std::get<bool>(noCommas), [](const std::string& digits) { return digits; });
}

// DOLLAR(number, [decimals 2]): in the currency format of the spreadsheet's
// en-US form, "$1,234.57", a negative amount in parentheses "($1,234.57)"
// (LibreOffice writes "-$1,234.57"). Rounding comes first, so -0.004 is
// "$0.00".
EvalResult dollar(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return roundedAndWritten(args, true,
                           [](const std::string& digits) { return "\\$" + digits + ";(\\$" + digits + ")"; });
}

constexpr FunctionInfo kText[] = {
    {"CHAR", 1, 1, functions::charOf},
    {"CODE", 1, 1, functions::codeOf},
    {"CONCAT", 1, -1, concat, "r"},
    {"CONCATENATE", 1, -1, concatenate},
    {"DOLLAR", 1, 2, dollar},
    {"EXACT", 2, 2, exact},
    {"FIXED", 1, 3, fixed},
    {"FIND", 2, 3, functions::find},
    {"LEFT", 1, 2, left},
    {"LEN", 1, 1, len},
    {"LOWER", 1, 1, functions::lower},
    {"MID", 3, 3, mid},
    {"N", 1, 1, n},
    {"NUMBERVALUE", 1, 3, functions::numberValue},
    {"PROPER", 1, 1, functions::proper},
    {"REPLACE", 4, 4, functions::replace},
    {"REPT", 2, 2, rept},
    {"RIGHT", 1, 2, right},
    {"SEARCH", 2, 3, functions::search},
    {"SUBSTITUTE", 3, 4, functions::substitute},
    {"T", 1, 1, t},
    {"TEXT", 2, 2, text},
    {"TEXTJOIN", 3, -1, textJoin, "ssr"},
    {"TRIM", 1, 1, trim},
    {"UNICHAR", 1, 1, functions::unichar},
    {"UNICODE", 1, 1, functions::unicode},
    {"UPPER", 1, 1, functions::upper},
    {"VALUE", 1, 1, functions::value},
};

}  // namespace

std::span<const FunctionInfo> textFunctions() { return kText; }

}  // namespace tallowin::engine
