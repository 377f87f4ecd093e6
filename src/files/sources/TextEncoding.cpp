#include "files/sources/TextEncoding.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>

#include <climits>
#include <memory>
#include <string>
#include <tuple>

#include "engine/TextUtil.h"

namespace tallowin::files {
namespace {

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// The bytes converted from `encoding` to UTF-8 through ICU; nullopt at the
// first byte sequence the encoding does not have, so that a file in some
// other encoding is refused instead of turned into replacement characters.
std::optional<std::string> convertToUtf8(std::string_view bytes, const char* encoding) {
  if (bytes.empty()) return std::string();
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX / 2)) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UConverter, ConverterCloser> from(ucnv_open(encoding, &status));
  if (U_FAILURE(status)) return std::nullopt;
  ucnv_setToUCallBack(from.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  std::unique_ptr<UConverter, ConverterCloser> to(ucnv_open("UTF-8", &status));
  if (U_FAILURE(status)) return std::nullopt;

  // GB18030 takes at least one byte per UTF-16 unit and UTF-16 two; UTF-8
  // needs at most three bytes per UTF-16 unit.
  std::string utf8(bytes.size() * 3 + 4, '\0');
  char* target = utf8.data();
  const char* source = bytes.data();
  ucnv_convertEx(to.get(), from.get(), &target, utf8.data() + utf8.size(), &source, bytes.data() + bytes.size(),
                 nullptr, nullptr, nullptr, nullptr, true, true, &status);
  if (U_FAILURE(status)) return std::nullopt;
  utf8.resize(static_cast<std::size_t>(target - utf8.data()));
  return utf8;
}

bool startsWith(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

}  // namespace

std::optional<DecodedText> decodeText(std::string_view bytes) {
  if (startsWith(bytes, "\xEF\xBB\xBF")) {
    bytes.remove_prefix(3);
    if (!engine::isValidUtf8(bytes)) return std::nullopt;
    return DecodedText{std::string(bytes), TextEncoding::Utf8};
  }
  for (const auto& [mark, encoding, name] :
       {std::tuple{std::string_view("\xFF\xFE"), TextEncoding::Utf16LE, "UTF-16LE"},
        std::tuple{std::string_view("\xFE\xFF"), TextEncoding::Utf16BE, "UTF-16BE"}}) {
    if (!startsWith(bytes, mark)) continue;
    auto utf8 = convertToUtf8(bytes.substr(2), name);
    if (!utf8) return std::nullopt;
    return DecodedText{std::move(*utf8), encoding};
  }
  if (engine::isValidUtf8(bytes)) return DecodedText{std::string(bytes), TextEncoding::Utf8};
  auto utf8 = convertToUtf8(bytes, "GB18030");
  if (!utf8) return std::nullopt;
  return DecodedText{std::move(*utf8), TextEncoding::Gb18030};
}

std::optional<ByteTextDecoder> ByteTextDecoder::open(const char* icuName) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(icuName, &status);
  if (U_FAILURE(status) || !converter) return std::nullopt;
  return ByteTextDecoder(converter);
}

void ByteTextDecoder::Closer::operator()(UConverter* converter) const { ucnv_close(converter); }

std::string ByteTextDecoder::toUtf8(std::string_view bytes) {
  if (bytes.empty()) return {};
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX / 4)) return {};
  // One UTF-16 unit a byte is the most a code page usually gives; a longer
  // result is measured by the first call and converted again.
  std::u16string units(bytes.size(), u'\0');
  std::int32_t length = 0;
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    length = ucnv_toUChars(converter_.get(), units.data(), static_cast<std::int32_t>(units.size()), bytes.data(),
                           static_cast<std::int32_t>(bytes.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      units.resize(static_cast<std::size_t>(length));
      continue;
    }
    if (U_FAILURE(status)) return {};
    break;
  }
  if (length < 0 || static_cast<std::size_t>(length) > units.size()) return {};
  units.resize(static_cast<std::size_t>(length));
  return utf16ToUtf8(units);
}

std::string utf16ToUtf8(std::u16string_view units) {
  if (units.empty()) return {};
  if (units.size() > static_cast<std::size_t>(INT32_MAX / 3)) return {};
  std::string utf8(units.size() * 3, '\0');
  std::int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(utf8.data(), static_cast<std::int32_t>(utf8.size()), &length, units.data(),
                     static_cast<std::int32_t>(units.size()), 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) return {};
  utf8.resize(static_cast<std::size_t>(length));
  return utf8;
}

}  // namespace tallowin::files
