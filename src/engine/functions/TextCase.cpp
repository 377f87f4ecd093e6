#include "engine/functions/TextCase.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <string>

#include "engine/functions/TextArgs.h"

namespace tallowin::engine::functions {
namespace {

// f(icu::UnicodeString&) applied to the text of argument 0.
template <class F>
Value mapped(CallArgs& args, F&& f) {
  const TextOrError text = textArg(args, 0);
  if (const auto* error = std::get_if<ErrorCode>(&text)) return Value(*error);
  icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(std::get<std::string>(text));
  f(unicode);
  std::string out;
  unicode.toUTF8String(out);
  return textResult(std::move(out));
}

}  // namespace

EvalResult upper(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return mapped(args, [](icu::UnicodeString& s) { s.toUpper(icu::Locale::getRoot()); });
}

EvalResult lower(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return mapped(args, [](icu::UnicodeString& s) { s.toLower(icu::Locale::getRoot()); });
}

// A letter after anything that is not a letter starts a word and is made
// upper case, every other letter lower case: "2-way it's" gives "2-Way It'S",
// as the spreadsheet does (not ICU's title case, which knows words).
EvalResult proper(Evaluator&, CallArgs& args, SheetId, CellPos) {
  return mapped(args, [](icu::UnicodeString& s) {
    icu::UnicodeString out;
    bool afterLetter = false;
    for (int32_t i = 0; i < s.length();) {
      const UChar32 c = s.char32At(i);
      const bool letter = u_isalpha(c) != 0;
      out.append(letter ? (afterLetter ? u_tolower(c) : u_toupper(c)) : c);
      afterLetter = letter;
      i += U16_LENGTH(c);
    }
    s = out;
  });
}

}  // namespace tallowin::engine::functions
