#pragma once

// Reading text arguments, shared by the text functions. Lengths and positions
// count Unicode code points, never bytes.

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "engine/Evaluator.h"

namespace tallowin::engine::functions {

// The longest text a cell can hold, in characters.
constexpr std::size_t kMaxTextLength = 32'767;

using TextOrError = std::variant<std::string, ErrorCode>;

// Argument i as a text: numbers as the cell shows them in General, booleans
// TRUE/FALSE, empty "".
TextOrError textArg(CallArgs& args, std::size_t i);

// A count of characters: a whole number from 0; negative gives #VALUE!.
std::variant<std::size_t, ErrorCode> lengthArg(CallArgs& args, std::size_t i);

// The code points first .. first+count-1 of text (0-based), clamped to it.
std::string codePoints(std::string_view text, std::size_t first, std::size_t count);

// A result text: #VALUE! when it is longer than a cell can hold.
Value textResult(std::string text);

}  // namespace tallowin::engine::functions
