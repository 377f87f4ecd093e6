#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct UConverter;

namespace tallowin::files {

// How the bytes of a text file were encoded.
enum class TextEncoding { Utf8, Utf16LE, Utf16BE, Gb18030 };

struct DecodedText {
  std::string utf8;
  TextEncoding encoding = TextEncoding::Utf8;
};

// The text of a file as UTF-8, as spreadsheet programs save a CSV or a text
// export: a byte-order mark names UTF-8 or UTF-16 (which it is dropped from);
// without one, bytes that are valid UTF-8 are UTF-8 and anything else is read
// as GB18030 (which includes GBK and GB2312), the encoding Chinese versions
// save in. Nullopt when the bytes are none of these.
std::optional<DecodedText> decodeText(std::string_view bytes);

// Text in a byte encoding of older programs (a Windows code page) as UTF-8,
// through ICU; a byte sequence the encoding does not have becomes U+FFFD.
class ByteTextDecoder {
 public:
  // Nullopt when ICU has no converter by that name.
  static std::optional<ByteTextDecoder> open(const char* icuName);

  std::string toUtf8(std::string_view bytes);

 private:
  struct Closer {
    void operator()(UConverter* converter) const;
  };
  explicit ByteTextDecoder(UConverter* converter) : converter_(converter) {}

  std::unique_ptr<UConverter, Closer> converter_;
};

// UTF-16 code units as UTF-8, a lone surrogate as U+FFFD.
std::string utf16ToUtf8(std::u16string_view units);

}  // namespace tallowin::files
