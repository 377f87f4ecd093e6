#include "engine/functions/TextSearch.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/TextUtil.h"
#include "engine/functions/ArgNumbers.h"
#include "engine/functions/TextArgs.h"

namespace tallowin::engine::functions {
namespace {

// The text to find, the text to search and where to start (from 1): #VALUE!
// for a start before the first character or past the last.
struct SearchArgs {
  std::string needle;
  std::string haystack;
  std::size_t start = 1;
};

std::variant<SearchArgs, ErrorCode> searchArgs(CallArgs& args) {
  SearchArgs s;
  TextOrError needle = textArg(args, 0);
  if (const auto* error = std::get_if<ErrorCode>(&needle)) return *error;
  TextOrError haystack = textArg(args, 1);
  if (const auto* error = std::get_if<ErrorCode>(&haystack)) return *error;
  if (args.size() > 2 && !args.isMissing(2)) {
    const auto start = lengthArg(args, 2);
    if (const auto* error = std::get_if<ErrorCode>(&start)) return *error;
    s.start = std::get<std::size_t>(start);
  }
  s.needle = std::move(std::get<std::string>(needle));
  s.haystack = std::move(std::get<std::string>(haystack));
  if (s.start < 1 || s.start > std::max<std::size_t>(codePointCount(s.haystack), 1)) return ErrorCode::Value;
  return s;
}

// Code points, case-folded one by one so positions stay those of the text.
std::vector<UChar32> foldedCodePoints(std::string_view text) {
  const icu::UnicodeString unicode =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  std::vector<UChar32> out;
  for (int32_t i = 0; i < unicode.length(); i += U16_LENGTH(unicode.char32At(i)))
    out.push_back(u_foldCase(unicode.char32At(i), U_FOLD_CASE_DEFAULT));
  return out;
}

// A SEARCH pattern: characters, ? (any one) and * (any run); ~ makes the
// next * ? or ~ a plain character.
struct PatternToken {
  enum Kind { Char, AnyOne, AnyRun } kind;
  UChar32 c = 0;
};

std::vector<PatternToken> parsePattern(const std::vector<UChar32>& folded) {
  std::vector<PatternToken> tokens;
  for (std::size_t i = 0; i < folded.size(); ++i) {
    const UChar32 c = folded[i];
    if (c == '~' && i + 1 < folded.size() && (folded[i + 1] == '*' || folded[i + 1] == '?' || folded[i + 1] == '~'))
      tokens.push_back({PatternToken::Char, folded[++i]});
    else if (c == '*')
      tokens.push_back({PatternToken::AnyRun, 0});
    else if (c == '?')
      tokens.push_back({PatternToken::AnyOne, 0});
    else
      tokens.push_back({PatternToken::Char, c});
  }
  return tokens;
}

bool tokenMatches(const PatternToken& token, UChar32 c) { return token.kind == PatternToken::AnyOne || token.c == c; }

// Whether the tokens from `first` match some run of the text from `at`: a
// star takes as little as it can, and goes back for more on a mismatch.
bool matchesFrom(const std::vector<UChar32>& text, std::size_t at, const std::vector<PatternToken>& tokens,
                 std::size_t first) {
  std::size_t t = at;
  std::size_t p = first;
  std::optional<std::size_t> starToken;
  std::size_t starText = 0;
  while (p < tokens.size()) {
    if (tokens[p].kind == PatternToken::AnyRun) {
      starToken = p++;
      starText = t;
    } else if (t < text.size() && tokenMatches(tokens[p], text[t])) {
      ++t;
      ++p;
    } else if (starToken && starText < text.size()) {
      p = *starToken + 1;
      t = ++starText;
    } else {
      return false;
    }
  }
  return true;
}

// The first position from `start` (0-based) where the pattern matches. The
// part before the first star has a fixed length; what follows the star
// matches from a later place only if it matches from an earlier one, so it is
// tried once, from the first place the fixed part matches: no text makes
// this slow.
std::optional<std::size_t> findPattern(const std::vector<UChar32>& text, const std::vector<PatternToken>& tokens,
                                       std::size_t start) {
  std::size_t head = 0;
  while (head < tokens.size() && tokens[head].kind != PatternToken::AnyRun) ++head;
  for (std::size_t at = start; at + head <= text.size(); ++at) {
    bool headMatches = true;
    for (std::size_t k = 0; k < head && headMatches; ++k) headMatches = tokenMatches(tokens[k], text[at + k]);
    if (!headMatches) continue;
    if (head == tokens.size() || matchesFrom(text, at + head, tokens, head)) return at;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

// FIND(text, within, [start 1]): #VALUE! when not found.
EvalResult find(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const auto parsed = searchArgs(args);
  if (const auto* error = std::get_if<ErrorCode>(&parsed)) return Value(*error);
  const SearchArgs& s = std::get<SearchArgs>(parsed);
  // UTF-8 is self-synchronising: a match of whole characters found by bytes
  // starts at a character.
  const std::size_t at = s.haystack.find(s.needle, codePointOffset(s.haystack, s.start - 1));
  if (at == std::string::npos) return Value(ErrorCode::Value);
  return Value(static_cast<double>(codePointCount(std::string_view(s.haystack).substr(0, at)) + 1));
}

EvalResult search(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const auto parsed = searchArgs(args);
  if (const auto* error = std::get_if<ErrorCode>(&parsed)) return Value(*error);
  const SearchArgs& s = std::get<SearchArgs>(parsed);
  const auto at = findPattern(foldedCodePoints(s.haystack), parsePattern(foldedCodePoints(s.needle)), s.start - 1);
  if (!at) return Value(ErrorCode::Value);
  return Value(static_cast<double>(*at + 1));
}

// SUBSTITUTE(text, old, new, [which]): every `old` (case matters) made `new`,
// or only the which-th; an empty `old` changes nothing.
EvalResult substitute(Evaluator&, CallArgs& args, SheetId, CellPos) {
  TextOrError texts[3] = {textArg(args, 0), textArg(args, 1), textArg(args, 2)};
  for (const TextOrError& text : texts)
    if (const auto* error = std::get_if<ErrorCode>(&text)) return Value(*error);
  std::optional<std::int64_t> which;
  if (args.size() > 3) {
    const IntegerOrError n = integerArg(args, 3);
    if (const auto* error = std::get_if<ErrorCode>(&n)) return Value(*error);
    if (std::get<std::int64_t>(n) < 1) return Value(ErrorCode::Value);
    which = std::get<std::int64_t>(n);
  }
  const std::string& text = std::get<std::string>(texts[0]);
  const std::string& old = std::get<std::string>(texts[1]);
  const std::string& replacement = std::get<std::string>(texts[2]);
  if (old.empty()) return Value(text);
  std::string out;
  std::size_t from = 0;
  std::int64_t seen = 0;
  for (std::size_t at = text.find(old); at != std::string::npos; at = text.find(old, at + old.size())) {
    ++seen;
    if (which && seen != *which) continue;
    out.append(text, from, at - from);
    out += replacement;
    from = at + old.size();
    if (which || out.size() > 4 * kMaxTextLength) break;  // past 4 bytes a character it is too long anyway
  }
  out.append(text, from, std::string::npos);
  return textResult(std::move(out));
}

// REPLACE(text, start, count, new): `count` characters from `start` (from 1)
// made `new`; a start past the end appends.
EvalResult replace(Evaluator&, CallArgs& args, SheetId, CellPos) {
  const TextOrError text = textArg(args, 0);
  if (const auto* error = std::get_if<ErrorCode>(&text)) return Value(*error);
  const auto start = lengthArg(args, 1);
  if (const auto* error = std::get_if<ErrorCode>(&start)) return Value(*error);
  const auto count = lengthArg(args, 2);
  if (const auto* error = std::get_if<ErrorCode>(&count)) return Value(*error);
  const TextOrError replacement = textArg(args, 3);
  if (const auto* error = std::get_if<ErrorCode>(&replacement)) return Value(*error);
  if (std::get<std::size_t>(start) < 1) return Value(ErrorCode::Value);
  const std::string& original = std::get<std::string>(text);
  const std::size_t first = std::get<std::size_t>(start) - 1;
  const std::size_t total = codePointCount(original);
  const std::size_t restFrom = first + std::min(std::get<std::size_t>(count), total);
  return textResult(codePoints(original, 0, first) + std::get<std::string>(replacement) +
                    codePoints(original, restFrom, total));
}

}  // namespace tallowin::engine::functions
