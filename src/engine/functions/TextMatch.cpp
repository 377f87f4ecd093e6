#include "engine/functions/TextMatch.h"

#include <algorithm>

#include "engine/TextUtil.h"

namespace tallowin::engine::functions {
namespace {

bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte just after the code point that starts at `at`.
std::size_t nextCodePoint(std::string_view text, std::size_t at) {
  ++at;
  while (at < text.size() && isContinuationByte(text[at])) ++at;
  return at;
}

bool isWildcard(char c) { return c == '*' || c == '?' || c == '~'; }

}  // namespace

std::string foldCase(std::string_view text) {
  const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (!ascii) return caselessKey(text);
  std::string folded(text);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

bool hasWildcards(std::string_view pattern) { return std::any_of(pattern.begin(), pattern.end(), isWildcard); }

// Greedy matching with one backtrack point, the last star seen: on a
// mismatch the star takes one more code point and matching resumes after it.
// Linear in practice, quadratic at worst, with no recursion.
bool wildcardMatch(std::string_view text, std::string_view pattern) {
  std::size_t t = 0;
  std::size_t p = 0;
  std::size_t starPattern = std::string_view::npos;
  std::size_t starText = 0;
  while (t < text.size()) {
    if (p < pattern.size()) {
      const char c = pattern[p];
      if (c == '*') {
        starPattern = ++p;
        starText = t;
        continue;
      }
      if (c == '?') {
        t = nextCodePoint(text, t);
        ++p;
        continue;
      }
      const bool escaped = c == '~' && p + 1 < pattern.size() && isWildcard(pattern[p + 1]);
      const std::size_t literal = escaped ? p + 1 : p;
      const std::size_t literalEnd = nextCodePoint(pattern, literal);
      const std::string_view unit = pattern.substr(literal, literalEnd - literal);
      if (text.substr(t, unit.size()) == unit) {
        t += unit.size();
        p = literalEnd;
        continue;
      }
    }
    if (starPattern == std::string_view::npos) return false;
    starText = nextCodePoint(text, starText);
    t = starText;
    p = starPattern;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool textMatches(std::string_view text, std::string_view foldedPattern, bool wildcards) {
  const std::string folded = foldCase(text);
  return wildcards ? wildcardMatch(folded, foldedPattern) : folded == foldedPattern;
}

}  // namespace tallowin::engine::functions
