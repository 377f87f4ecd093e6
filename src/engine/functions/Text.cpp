// The text functions. Lengths and positions count Unicode code points, so
// LEN("张三") is 2 and LEFT("张三丰", 2) is "张三".
#include <string>

#include "engine/Coercion.h"
#include "engine/Functions.h"
#include "engine/TextUtil.h"
#include "engine/functions/ArgNumbers.h"

namespace tallowin::engine {
namespace {

// The longest text a cell can hold, in characters.
constexpr std::size_t kMaxTextLength = 32'767;

using TextOrError = std::variant<std::string, ErrorCode>;

TextOrError textArg(CallArgs& args, std::size_t i) { return toText(args.scalar(i)); }

// A count of characters: a whole number from 0; negative gives #VALUE!.
std::variant<std::size_t, ErrorCode> lengthArg(CallArgs& args, std::size_t i) {
  const functions::IntegerOrError n = functions::integerArg(args, i);
  if (const auto* error = std::get_if<ErrorCode>(&n)) return *error;
  if (std::get<std::int64_t>(n) < 0) return ErrorCode::Value;
  return static_cast<std::size_t>(std::get<std::int64_t>(n));
}

// The code points first .. first+count-1 of text (0-based), clamped to it.
std::string codePoints(std::string_view text, std::size_t first, std::size_t count) {
  const std::size_t begin = codePointOffset(text, first);
  const std::size_t available = codePointCount(text.substr(begin));
  const std::size_t end = codePointOffset(text, first + std::min(count, available));
  return std::string(text.substr(begin, end - begin));
}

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
    if (out.size() > kMaxTextLength && codePointCount(out) > kMaxTextLength) return Value(ErrorCode::Value);
  }
  return Value(std::move(out));
}

constexpr FunctionInfo kText[] = {
    {"CONCATENATE", 1, -1, concatenate},
    {"LEFT", 1, 2, left},
    {"LEN", 1, 1, len},
    {"MID", 3, 3, mid},
    {"RIGHT", 1, 2, right},
    {"TRIM", 1, 1, trim},
};

}  // namespace

std::span<const FunctionInfo> textFunctions() { return kText; }

}  // namespace tallowin::engine
