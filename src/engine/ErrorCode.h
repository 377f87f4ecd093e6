#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tallowin::engine {

// The error values a cell can hold, as the spreadsheet shows them.
enum class ErrorCode : std::uint8_t { Null, Div0, Value, Ref, Name, Num, NA };

std::string_view errorText(ErrorCode code);  // "#DIV/0!", "#N/A", …

// "#N/A" -> ErrorCode::NA; case-insensitive, as the spreadsheet reads a typed error.
std::optional<ErrorCode> parseErrorText(std::string_view text);

}  // namespace tallowin::engine
