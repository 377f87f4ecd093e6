#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Collator;
U_NAMESPACE_END

namespace tallowin::engine {

enum class CaseRule : std::uint8_t {
  Caseless,       // "apple" and "Apple" are equal
  CaseSensitive,  // they differ, lowercase first: apple < Apple < banana
};

// The spreadsheet's order of texts for Chinese users: spaces, punctuation and
// symbols, then digits, then Latin letters, then Chinese characters in pinyin
// order (阿 < 陈 < 李 < 王 < 张 < 赵), then other scripts. It is ICU's "zh"
// collator with Latin moved before Han (ICU's own "zh" order puts Han first).
// Characters with several readings sort by their common one, surnames too
// (曾 as ceng, 单 as dan, 仇 as chou, 解 as jie).
//
// Opening an ICU collator is expensive, so shared() builds one per case rule
// on first use and keeps it. The engine is single-threaded; a collator is
// used from that one thread.
class TextCollator {
 public:
  static const TextCollator& shared(CaseRule rule);
  // The order used when ICU cannot open its collator: UTF-8 bytes (so code
  // points), of the case-folded text when caseless.
  static TextCollator byteOrder(CaseRule rule);

  explicit TextCollator(CaseRule rule);
  ~TextCollator();
  TextCollator(TextCollator&&) noexcept;
  TextCollator& operator=(TextCollator&&) noexcept;

  // -1, 0 or 1.
  int compare(std::string_view a, std::string_view b) const;
  // Bytes that compare (as std::string, bytewise) in the order of compare();
  // for sorting many texts, each key is made once.
  std::string sortKey(std::string_view text) const;

  CaseRule rule() const { return rule_; }
  bool usesIcu() const { return icu_ != nullptr; }

 private:
  struct ByteOrderTag {};
  TextCollator(CaseRule rule, ByteOrderTag);

  CaseRule rule_;
  std::unique_ptr<icu::Collator> icu_;  // null: byte order
};

}  // namespace tallowin::engine
