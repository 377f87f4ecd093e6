#pragma once

#include <string>
#include <string_view>

namespace tallowin::host {

// `text` as a JSON string literal, quotes included (RFC 8259): quotation mark,
// backslash and control characters are escaped; UTF-8 passes through as it
// is. A byte that is not part of valid UTF-8 becomes U+FFFD, so the result is
// always valid JSON.
std::string jsonString(std::string_view text);

}  // namespace tallowin::host
