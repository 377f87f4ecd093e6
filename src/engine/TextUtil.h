#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tallowin::engine {

// Byte helpers for the ASCII parts of addresses, function names and keywords.
// Text that a user reads or compares goes through Collation instead.
char toUpperAscii(char c);
std::string toUpperAscii(std::string_view text);
bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b);
bool isAsciiDigit(char c);
bool isAsciiLetter(char c);

// Unicode-aware caseless equality (sheet names, defined names, text comparison
// in formulas): the spreadsheet treats "Abc" and "aBC" as the same.
bool equalsCaseless(std::string_view a, std::string_view b);
// Caseless key for maps: case-folded UTF-8.
std::string caselessKey(std::string_view text);
// Caseless three-way compare of two texts, as the comparison operators do.
int compareCaseless(std::string_view a, std::string_view b);

// Number of Unicode code points in UTF-8 text (LEN, LEFT, MID count these).
std::size_t codePointCount(std::string_view text);
// Byte offset of code point `index` (clamped to the text's size).
std::size_t codePointOffset(std::string_view text, std::size_t index);
bool isValidUtf8(std::string_view text);

// `code`, a Unicode scalar value, in UTF-8: the one encoder every layer uses.
void appendUtf8(std::string& out, std::uint32_t code);
// Hexadecimal digits ("4F60", "cc1a"), at most eight and nothing else;
// nullopt otherwise. The one reader of hexadecimal digits.
std::optional<std::uint32_t> parseHex(std::string_view digits);

}  // namespace tallowin::engine
