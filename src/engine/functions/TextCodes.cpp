#include "engine/functions/TextCodes.h"

#include <unicode/unistr.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/Coercion.h"
#include "engine/NumberText.h"
#include "engine/TextUtil.h"
#include "engine/functions/ArgNumbers.h"
#include "engine/functions/TextArgs.h"

namespace tallowin::engine::functions {
namespace {

// Windows-1252 bytes 0x80..0x9F; the others are Latin-1, the byte's own
// code point (so are the five bytes the code page leaves unassigned).
constexpr std::array<char32_t, 32> kWindows1252High{0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t windows1252ToUnicode(std::uint8_t byte) {
  return byte >= 0x80 && byte <= 0x9F ? kWindows1252High[byte - 0x80] : byte;
}

std::string utf8Of(char32_t c) {
  std::string out;
  appendUtf8(out, static_cast<std::uint32_t>(c));
  return out;
}

// The first code point of argument 0's text; #VALUE! for the empty text.
std::variant<char32_t, ErrorCode> firstCodePoint(CallArgs& args) {
  const TextOrError text = textArg(args, 0);
  if (const auto* error = std::get_if<ErrorCode>(&text)) return *error;
  const std::string& s = std::get<std::string>(text);
  if (s.empty()) return ErrorCode::Value;
  // Invalid UTF-8 is read as U+FFFD, as ICU reads it.
  return static_cast<char32_t>(icu::UnicodeString::fromUTF8(s).char32At(0));
}

// A code argument truncated to a whole number, or its error.
std::variant<std::int64_t, ErrorCode> codeArg(CallArgs& args) {
  const IntegerOrError n = integerArg(args, 0);
  if (const auto* error = std::get_if<ErrorCode>(&n)) return *error;
  return std::get<std::int64_t>(n);
}

// Commas grouping the digits before the decimal point in threes ("1,234.5")
// taken out; nullopt when commas stand anywhere else.
std::optional<std::string> withoutDigitGroups(std::string_view text) {
  const std::size_t point = std::min(text.find('.'), text.size());
  std::string out;
  std::size_t digitsSinceComma = 0;
  bool sawComma = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ',' && i < point) {
      if (digitsSinceComma == 0 || (sawComma && digitsSinceComma != 3)) return std::nullopt;
      sawComma = true;
      digitsSinceComma = 0;
      continue;
    }
    if (isAsciiDigit(c) && i < point) ++digitsSinceComma;
    if (!isAsciiDigit(c) && i < point && sawComma) return std::nullopt;
    out += c;
  }
  if (sawComma && digitsSinceComma != 3) return std::nullopt;
  return out;
}

}  // namespace

// CHAR(1..255): the Windows-1252 character of the code.
EvalResult charOf(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const auto n = codeArg(args);
  if (const auto* error = std::get_if<ErrorCode>(&n)) return Value(*error);
  const std::int64_t code = std::get<std::int64_t>(n);
  if (code < 1 || code > 255) return Value(ErrorCode::Value);
  return Value(utf8Of(windows1252ToUnicode(static_cast<std::uint8_t>(code))));
}

// CODE(text): the Windows-1252 code of the first character; a character the
// code page lacks (Chinese among them) gives 63, the "?" it would become.
EvalResult codeOf(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const auto c = firstCodePoint(args);
  if (const auto* error = std::get_if<ErrorCode>(&c)) return Value(*error);
  const char32_t code = std::get<char32_t>(c);
  for (int byte = 1; byte <= 255; ++byte)
    if (windows1252ToUnicode(static_cast<std::uint8_t>(byte)) == code) return Value(static_cast<double>(byte));
  return Value(63.0);
}

// UNICHAR(code): #VALUE! for 0 or beyond Unicode, #N/A for a lone surrogate.
EvalResult unichar(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const auto n = codeArg(args);
  if (const auto* error = std::get_if<ErrorCode>(&n)) return Value(*error);
  const std::int64_t code = std::get<std::int64_t>(n);
  if (code < 1 || code > 0x10FFFF) return Value(ErrorCode::Value);
  if (code >= 0xD800 && code <= 0xDFFF) return Value(ErrorCode::NA);
  return Value(utf8Of(static_cast<char32_t>(code)));
}

EvalResult unicode(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const auto c = firstCodePoint(args);
  if (const auto* error = std::get_if<ErrorCode>(&c)) return Value(*error);
  return Value(static_cast<double>(std::get<char32_t>(c)));
}

// VALUE(text): the number a text reads as, digits grouped by commas too
// ("1,234"); a number stays, a blank is 0, a boolean or other text #VALUE!.
EvalResult value(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const Value v = args.scalar(0);
  if (v.isError() || v.isNumber()) return v;
  if (v.isEmpty()) return Value(0.0);
  if (!v.isText()) return Value(ErrorCode::Value);
  if (auto n = parseNumberText(v.asText())) return Value(*n);
  if (auto plain = withoutDigitGroups(v.asText()))
    if (auto n = parseNumberText(*plain)) return Value(*n);
  return Value(ErrorCode::Value);
}

// NUMBERVALUE(text, [decimal "."], [group ","]): the number with the given
// separators; spaces are passed over anywhere, group separators before the
// decimal one, and each % at the end divides by 100. The empty text is 0.
EvalResult numberValue(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const TextOrError text = textArg(args, 0);
  if (const auto* error = std::get_if<ErrorCode>(&text)) return Value(*error);
  std::string separators[2] = {".", ","};
  for (std::size_t i = 1; i <= 2; ++i) {
    if (args.size() <= i || args.isMissing(i)) continue;
    const TextOrError given = textArg(args, i);
    if (const auto* error = std::get_if<ErrorCode>(&given)) return Value(*error);
    if (std::get<std::string>(given).empty()) return Value(ErrorCode::Value);
    separators[i - 1] = codePoints(std::get<std::string>(given), 0, 1);  // only its first character counts
  }
  const std::string& decimal = separators[0];
  const std::string& group = separators[1];
  if (decimal == group) return Value(ErrorCode::Value);
  std::string_view rest = std::get<std::string>(text);
  std::string plain;
  bool afterDecimal = false;
  int percents = 0;
  while (!rest.empty()) {
    if (rest.front() == ' ') {
      rest.remove_prefix(1);
    } else if (rest.front() == '%') {
      ++percents;
      rest.remove_prefix(1);
    } else if (percents > 0) {
      return Value(ErrorCode::Value);  // a % only at the end
    } else if (rest.starts_with(decimal)) {
      if (afterDecimal) return Value(ErrorCode::Value);
      afterDecimal = true;
      plain += '.';
      rest.remove_prefix(decimal.size());
    } else if (rest.starts_with(group)) {
      if (afterDecimal) return Value(ErrorCode::Value);
      rest.remove_prefix(group.size());
    } else if (rest.front() == '.' || rest.front() == ',') {
      return Value(ErrorCode::Value);  // a separator this text does not use
    } else {
      plain += rest.front();
      rest.remove_prefix(1);
    }
  }
  if (plain.empty()) return Value(0.0);
  const auto n = parseNumberText(plain);
  if (!n) return Value(ErrorCode::Value);
  return numberResult(*n / std::pow(100.0, percents));
}

}  // namespace tallowin::engine::functions
