#pragma once

#include <cstddef>
#include <string_view>

// The add-in language's Like operator: does a text match a wildcard pattern?
//
//   *        any run of characters, none included
//   ?        any one character
//   #        one digit 0 to 9
//   [abc]    one character of the set; a-z in a set is a range (lower bound
//            first); "-" first or last in the set stands for itself; ?, *, #
//            and [ stand for themselves inside a set
//   [!abc]   one character not in the set ("!" elsewhere stands for itself)
//   []       nothing: it matches no character at all
//   other    the character itself, case-sensitive
//
// Both texts are UTF-8 and are compared code point by code point (a Chinese
// character is one character). The match only ever goes back to the latest
// star, so it ends in time proportional to text × pattern whatever the
// pattern is.
namespace tallowin::frame {

// The host's error for a malformed pattern: "[" without its "]", or a range
// whose bounds are in descending order.
inline constexpr int kInvalidPattern = 93;
// Neither text may be longer than a cell's text, in code points.
inline constexpr std::size_t kMaxLikeLength = 32767;

// Raises host::Error kInvalidPattern for a malformed pattern, and the host's
// invalid-argument error (5) for a text or pattern that is not valid UTF-8
// or is longer than kMaxLikeLength code points.
bool like(std::string_view text, std::string_view pattern);

}  // namespace tallowin::frame
