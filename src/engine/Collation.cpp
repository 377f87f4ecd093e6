#include "engine/Collation.h"

#include <array>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>

#include "engine/TextUtil.h"

namespace tallowin::engine {
namespace {

// Opens the "zh" collator in the spreadsheet's order, or returns null when
// ICU cannot; the caller then falls back to byte order. A missing "zh"
// tailoring is not a failure: ICU gives its root order (Latin before Han,
// Chinese by code point) with a warning, which is still a usable order.
std::unique_ptr<icu::Collator> openCollator(CaseRule rule) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale("zh"), status));
  if (U_FAILURE(status) || !collator) return nullptr;

  const std::array<int32_t, 2> latinThenHan{USCRIPT_LATIN, USCRIPT_HAN};
  collator->setReorderCodes(latinThenHan.data(), static_cast<int32_t>(latinThenHan.size()), status);
  collator->setAttribute(UCOL_STRENGTH, rule == CaseRule::Caseless ? UCOL_SECONDARY : UCOL_TERTIARY, status);
  collator->setAttribute(UCOL_CASE_FIRST, UCOL_LOWER_FIRST, status);
  if (U_FAILURE(status)) return nullptr;
  return collator;
}

icu::UnicodeString toUnicode(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

int sign(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

}  // namespace

const TextCollator& TextCollator::shared(CaseRule rule) {
  static const TextCollator caseless(CaseRule::Caseless);
  static const TextCollator caseSensitive(CaseRule::CaseSensitive);
  return rule == CaseRule::Caseless ? caseless : caseSensitive;
}

TextCollator TextCollator::byteOrder(CaseRule rule) { return TextCollator(rule, ByteOrderTag{}); }

TextCollator::TextCollator(CaseRule rule) : rule_(rule), icu_(openCollator(rule)) {}
TextCollator::TextCollator(CaseRule rule, ByteOrderTag) : rule_(rule) {}
TextCollator::~TextCollator() = default;
TextCollator::TextCollator(TextCollator&&) noexcept = default;
TextCollator& TextCollator::operator=(TextCollator&&) noexcept = default;

int TextCollator::compare(std::string_view a, std::string_view b) const {
  if (icu_) {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        icu_->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                          icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    if (U_SUCCESS(status)) return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
    // A failed comparison (out of memory) falls through to byte order.
  }
  if (rule_ == CaseRule::Caseless) return compareCaseless(a, b);
  return sign(a.compare(b));
}

std::string TextCollator::sortKey(std::string_view text) const {
  if (!icu_) return rule_ == CaseRule::Caseless ? caselessKey(text) : std::string(text);
  const icu::UnicodeString unicode = toUnicode(text);
  std::string key(64, '\0');
  for (;;) {
    const int32_t capacity = static_cast<int32_t>(key.size());
    const int32_t length = icu_->getSortKey(unicode, reinterpret_cast<uint8_t*>(key.data()), capacity);
    if (length <= capacity) {
      // The length counts the key's closing zero byte, which every key has,
      // so dropping it keeps the order.
      key.resize(static_cast<std::size_t>(length > 0 ? length - 1 : 0));
      return key;
    }
    key.resize(static_cast<std::size_t>(length));
  }
}

}  // namespace tallowin::engine
