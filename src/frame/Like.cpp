#include "frame/Like.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "host/Error.h"

namespace tallowin::frame {
namespace {

host::Error invalidText(std::string_view what, std::string_view why) {
  return host::Error(host::kInvalidCall,
                     host::standardErrorText(host::kInvalidCall) + "：" + std::string(what) + std::string(why));
}

// The code points of UTF-8 text; raises 5 for a malformed sequence (an
// overlong form, a surrogate, beyond U+10FFFF, cut short) or a text longer
// than kMaxLikeLength code points.
std::u32string codePoints(std::string_view text, std::string_view what) {
  std::u32string out;
  out.reserve(std::min(text.size(), kMaxLikeLength));
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the sequence's length, its first bits and the
    // smallest code point that needs that length.
    std::size_t length = 1;
    char32_t code = lead;
    char32_t smallest = 0;
    if (lead >= 0x80) {
      if ((lead & 0xE0) == 0xC0) {
        length = 2;
        smallest = 0x80;
      } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        smallest = 0x800;
      } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        smallest = 0x10000;
      } else {
        throw invalidText(what, "不是有效的 UTF-8 文本");
      }
      code = lead & (0x7Fu >> length);
    }
    if (length > text.size() - i) throw invalidText(what, "不是有效的 UTF-8 文本");
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) throw invalidText(what, "不是有效的 UTF-8 文本");
      code = (code << 6) | (next & 0x3Fu);
    }
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
      throw invalidText(what, "不是有效的 UTF-8 文本");
    if (out.size() == kMaxLikeLength)
      throw invalidText(what, "太长（最多 " + std::to_string(kMaxLikeLength) + " 个字符）");
    out.push_back(code);
    i += length;
  }
  return out;
}

// One step of a compiled pattern: a star, or something that matches exactly
// one character.
struct Token {
  enum class Kind { Star, AnyChar, Digit, Literal, Set };
  Kind kind = Kind::Literal;
  char32_t literal = 0;
  bool negated = false;                               // a set written [!...]
  std::vector<std::pair<char32_t, char32_t>> ranges;  // a set's ranges, single characters as c-c

  bool matches(char32_t c) const {
    switch (kind) {
      case Kind::Star: return false;
      case Kind::AnyChar: return true;
      case Kind::Digit: return c >= U'0' && c <= U'9';
      case Kind::Literal: return c == literal;
      case Kind::Set: {
        const bool inSet =
            std::any_of(ranges.begin(), ranges.end(), [c](const auto& r) { return c >= r.first && c <= r.second; });
        return inSet != negated;
      }
    }
    return false;
  }
};

host::Error invalidPattern(std::string_view pattern, std::string_view why) {
  return host::Error(kInvalidPattern, "无效的模式字符串“" + std::string(pattern) + "”：" + std::string(why));
}

// The set whose "[" is at `open`; returns the position after its "]". An
// empty set adds nothing ([] matches no character); [!] is the character "!".
std::size_t compileSet(const std::u32string& p, std::size_t open, std::string_view source, std::vector<Token>& tokens) {
  std::size_t first = open + 1;
  const bool negated = first < p.size() && p[first] == U'!';
  if (negated) ++first;
  const std::size_t close = p.find(U']', first);
  if (close == std::u32string::npos) throw invalidPattern(source, "“[”缺少对应的“]”");
  if (close == first) {
    if (negated) tokens.push_back({.kind = Token::Kind::Literal, .literal = U'!'});
    return close + 1;
  }
  Token set{.kind = Token::Kind::Set, .negated = negated};
  std::size_t k = first;
  while (k < close) {
    const char32_t low = p[k];
    // "-" between two characters makes a range; first or last it is itself.
    if (k + 2 < close && p[k + 1] == U'-') {
      const char32_t high = p[k + 2];
      if (high < low) throw invalidPattern(source, "字符范围必须从小到大书写");
      set.ranges.emplace_back(low, high);
      k += 3;
    } else {
      set.ranges.emplace_back(low, low);
      ++k;
    }
  }
  tokens.push_back(std::move(set));
  return close + 1;
}

std::vector<Token> compile(const std::u32string& p, std::string_view source) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < p.size()) {
    const char32_t c = p[i];
    if (c == U'[') {
      i = compileSet(p, i, source, tokens);
      continue;
    }
    if (c == U'*') {
      // A run of stars matches what one star does.
      if (tokens.empty() || tokens.back().kind != Token::Kind::Star) tokens.push_back({.kind = Token::Kind::Star});
    } else if (c == U'?') {
      tokens.push_back({.kind = Token::Kind::AnyChar});
    } else if (c == U'#') {
      tokens.push_back({.kind = Token::Kind::Digit});
    } else {
      tokens.push_back({.kind = Token::Kind::Literal, .literal = c});
    }
    ++i;
  }
  return tokens;
}

// Every token but a star takes exactly one character, so on a mismatch only
// the latest star needs to take one character more: the earlier stars'
// choices cannot help (whatever a later choice matches, the latest star can
// cover too). No position pair is tried twice per star, which bounds the
// work by text × pattern.
bool matchTokens(const std::u32string& text, const std::vector<Token>& tokens) {
  std::size_t t = 0;
  std::size_t p = 0;
  std::size_t star = tokens.size();  // none yet
  std::size_t starText = 0;          // where the latest star's run ends
  while (t < text.size()) {
    if (p < tokens.size() && tokens[p].kind == Token::Kind::Star) {
      star = p++;
      starText = t;
    } else if (p < tokens.size() && tokens[p].matches(text[t])) {
      ++p;
      ++t;
    } else if (star < tokens.size()) {
      p = star + 1;
      t = ++starText;
    } else {
      return false;
    }
  }
  while (p < tokens.size() && tokens[p].kind == Token::Kind::Star) ++p;
  return p == tokens.size();
}

}  // namespace

bool like(std::string_view text, std::string_view pattern) {
  const std::u32string textPoints = codePoints(text, "要比较的文字");
  const std::u32string patternPoints = codePoints(pattern, "模式字符串");
  return matchTokens(textPoints, compile(patternPoints, pattern));
}

}  // namespace tallowin::frame
