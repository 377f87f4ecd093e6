#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallowin::engine {

// A number as the spreadsheet turns it into text (the & operator, a number
// passed where text is wanted): up to 15 significant digits, no trailing
// zeros, scientific form ("1E+20") outside 1E-9 .. 1E15. 150 -> "150".
std::string numberToText(double number);

// A number as a cell in the General format shows it: the 15 significant
// digits the spreadsheet keeps, in at most 11 characters besides a minus
// sign. Fixed notation when it fits, else rounded to fill the 11 characters
// down to 0.0001; else scientific with a two-digit exponent at least.
// 100000 -> "100000", 1/3 -> "0.333333333", 123456789012 -> "1.23457E+11",
// 1.5E-10 -> "1.5E-10".
std::string generalText(double number);

// The number a text reads as, the way a typed entry or a text used in
// arithmetic is read: surrounding blanks allowed, a sign, digits with an
// optional decimal point, an exponent, a trailing percent sign ("50%" -> 0.5).
// Anything else (including an empty text) is not a number.
std::optional<double> parseNumberText(std::string_view text);

}  // namespace tallowin::engine
