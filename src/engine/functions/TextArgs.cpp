#include "engine/functions/TextArgs.h"

#include <algorithm>

#include "engine/Coercion.h"
#include "engine/TextUtil.h"
#include "engine/functions/ArgNumbers.h"

namespace tallowin::engine::functions {

TextOrError textArg(CallArgs& args, std::size_t i) { return toText(args.scalar(i)); }

std::variant<std::size_t, ErrorCode> lengthArg(CallArgs& args, std::size_t i) {
  const IntegerOrError n = integerArg(args, i);
  if (const auto* error = std::get_if<ErrorCode>(&n)) return *error;
  if (std::get<std::int64_t>(n) < 0) return ErrorCode::Value;
  return static_cast<std::size_t>(std::get<std::int64_t>(n));
}

std::string codePoints(std::string_view text, std::size_t first, std::size_t count) {
  const std::size_t begin = codePointOffset(text, first);
  const std::size_t available = codePointCount(text.substr(begin));
  const std::size_t end = codePointOffset(text, first + std::min(count, available));
  return std::string(text.substr(begin, end - begin));
}

Value textResult(std::string text) {
  // Bytes are at least as many as code points: count only when it may matter.
  if (text.size() > kMaxTextLength && codePointCount(text) > kMaxTextLength) return Value(ErrorCode::Value);
  return Value(std::move(text));
}

}  // namespace tallowin::engine::functions
