#pragma once

#include <optional>
#include <string>
#include <string_view>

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

}  // namespace tallowin::files
