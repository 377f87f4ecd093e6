#include "files/sources/BiffText.h"

#include <string_view>

namespace tallowin::files::biff {
namespace {

constexpr std::size_t kMaxCharacters = 32'767;

constexpr std::uint8_t kHighBytes = 0x01;  // UTF-16, not one byte a character
constexpr std::uint8_t kPhonetic = 0x04;   // East Asian phonetic data follows the characters
constexpr std::uint8_t kRichText = 0x08;   // formatting runs follow the characters

constexpr std::uint16_t kUtf16CodePage = 1200;
constexpr std::uint16_t kAsciiCodePage = 367;
constexpr std::uint16_t kMacRomanCodePage = 32768;
constexpr std::uint16_t kOldWindowsCodePage = 32769;  // what Excel 2 and 3 wrote for windows-1252

[[noreturn]] void tooLong() { throw BiffError("有单元格中的文字太长（超过 32767 个字符）"); }

}  // namespace

ByteTextDecoder codePageDecoder(std::uint16_t codePage) {
  std::string name;
  if (codePage == kAsciiCodePage)
    name = "US-ASCII";
  else if (codePage == kMacRomanCodePage)
    name = "macintosh";
  else if (codePage == kOldWindowsCodePage || codePage == kUtf16CodePage)
    name = "windows-1252";  // no Excel 5 or 95 file holds UTF-16 byte strings
  else if (codePage < 874)
    name = "ibm-" + std::to_string(codePage);  // the DOS code pages
  else
    name = "windows-" + std::to_string(codePage);  // Windows and Mac (10000 on) code pages
  if (auto decoder = ByteTextDecoder::open(name.c_str())) return std::move(*decoder);
  return std::move(*ByteTextDecoder::open("windows-1252"));
}

BiffText::BiffText(bool biff8, std::uint16_t codePage) : biff8_(biff8) {
  if (!biff8) codePage_.emplace(codePageDecoder(codePage));
}

std::string BiffText::read(RecordReader& reader, LengthField length) {
  const std::size_t count = length == LengthField::Byte ? reader.u8() : reader.u16();
  if (count > kMaxCharacters) tooLong();
  return biff8_ ? readUnicode(reader, count) : readBytes(reader, count);
}

std::string BiffText::readUnicode(RecordReader& reader, std::size_t count) {
  const std::uint8_t flags = reader.u8();
  const std::size_t runs = (flags & kRichText) != 0 ? reader.u16() : 0;
  const std::size_t phoneticBytes = (flags & kPhonetic) != 0 ? reader.u32() : 0;
  bool highBytes = (flags & kHighBytes) != 0;
  std::u16string units;
  units.reserve(count);
  while (units.size() < count) {
    if (reader.pieceDone()) {
      reader.enterNextPiece();
      highBytes = (reader.u8() & kHighBytes) != 0;
    }
    const std::size_t width = highBytes ? 2 : 1;
    const std::string_view bytes = reader.takeFromPiece((count - units.size()) * width);
    for (std::size_t at = 0; at + width <= bytes.size(); at += width)
      units.push_back(highBytes ? static_cast<char16_t>(u16(bytes, at)) : static_cast<unsigned char>(bytes[at]));
    // A character split across records is damage: its second byte would
    // be read as the next piece's flag byte.
    if (bytes.size() % width != 0) damaged("有一段文字被截断了");
  }
  reader.skip(runs * 4 + phoneticBytes);
  return utf16ToUtf8(units);
}

std::string BiffText::readBytes(RecordReader& reader, std::size_t count) {
  std::string bytes;
  bytes.reserve(count);
  while (bytes.size() < count) {
    if (reader.pieceDone()) reader.enterNextPiece();
    bytes += reader.takeFromPiece(count - bytes.size());
  }
  return codePage_->toUtf8(bytes);
}

}  // namespace tallowin::files::biff
