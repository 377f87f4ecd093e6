#pragma once

// Caseless text matching shared by the criteria of COUNTIF/SUMIF/AVERAGEIF
// and the exact lookups of MATCH and VLOOKUP: "张*", "a?c", "~*" (a literal
// star).

#include <string>
#include <string_view>

namespace tallowin::engine::functions {

// Case-folded text for caseless comparison; ASCII text is folded without
// going through ICU, since marks sheets are mostly digits and Chinese.
std::string foldCase(std::string_view text);

// True when the pattern holds * ? or ~, so it must be matched, not compared.
bool hasWildcards(std::string_view pattern);

// Whether `text` matches `pattern` as a whole, both already folded: * any
// run of characters, ? one character (code point), ~ makes the next * ? or ~
// literal (a ~ before anything else is itself literal).
bool wildcardMatch(std::string_view text, std::string_view pattern);

// Caseless equality of a text with a pattern that may hold wildcards; the
// pattern is already folded and `wildcards` says whether it has any.
bool textMatches(std::string_view text, std::string_view foldedPattern, bool wildcards);

}  // namespace tallowin::engine::functions
