#pragma once

// Number format codes, the engine's one formatter: what TEXT writes, and
// what a cell's number format shows. A code has up to four sections split
// by ";" (positive; negative; zero; text). A section holds
//   0 # ?        digit places (a zero, nothing, a space where no digit is)
//   . , %        the decimal point, thousands grouping (a "," after the last
//                digit divides by 1000), percent
//   E+00 E-00    scientific notation
//   y m d h s    dates and times: yyyy yy m mm mmm mmmm d dd ddd dddd aaa
//                aaaa h hh m mm (minutes after h or before s) s ss, AM/PM,
//                A/P, 上午/下午
//   "text" \x    literal text; _x a space; *x nothing (no fill in text)
//   [Red] [>=60] colours and conditions in brackets (a condition picks the
//                section; colours are passed over)
//   General @    the General form; the text itself
// Anything else that is not a letter is written as it is ("-", "/", "年").

#include <optional>
#include <string>
#include <string_view>

#include "engine/DateSystem.h"
#include "engine/Value.h"

namespace tallowin::engine {

// The number written with the code; nullopt for a code that cannot be read
// or a date outside the calendar (TEXT gives #VALUE!). A date is read as a
// serial of `system`.
std::optional<std::string> formatNumber(double number, std::string_view code, DateSystem system = DateSystem::From1900);

// A text written with the code's text section (its @ is the text); a code
// without one gives the text as it is.
std::string formatText(std::string_view text, std::string_view code);

}  // namespace tallowin::engine
