#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallowin::engine {

// A number as the spreadsheet turns it into text (the & operator, a number
// passed where text is wanted): up to 15 significant digits, no trailing
// zeros, scientific form ("1E+20") outside 1E-9 .. 1E15. 150 -> "150".
std::string numberToText(double number);

// The number a text reads as, the way a typed entry or a text used in
// arithmetic is read: surrounding blanks allowed, a sign, digits with an
// optional decimal point, an exponent, a trailing percent sign ("50%" -> 0.5).
// Anything else (including an empty text) is not a number.
std::optional<double> parseNumberText(std::string_view text);

}  // namespace tallowin::engine
