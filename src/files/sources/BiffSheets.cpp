#include "files/sources/BiffSheets.h"

#include <algorithm>
#include <optional>

namespace tallowin::files {
namespace {

constexpr std::uint16_t kFormula = 0x0006;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kDimensions = 0x0200;
constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kBiff8Version = 0x0600;
constexpr std::uint8_t kWorksheetType = 0;

std::uint16_t u16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8U);
}

std::uint32_t u32(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(u16(bytes, at)) | static_cast<std::uint32_t>(u16(bytes, at + 2)) << 16U;
}

struct Record {
  std::uint16_t type = 0;
  std::string_view data;
  std::size_t next = 0;  // offset of the record after it
};

// The record at `at`, or nullopt when the stream ends inside it.
std::optional<Record> recordAt(std::string_view stream, std::size_t at) {
  if (at > stream.size() || stream.size() - at < 4) return std::nullopt;
  const std::uint16_t length = u16(stream, at + 2);
  if (stream.size() - at - 4 < length) return std::nullopt;
  return Record{u16(stream, at), stream.substr(at + 4, length), at + 4 + length};
}

void appendUtf8(std::string& text, std::uint32_t c) {
  const auto byte = [&text](std::uint32_t bits) { text += static_cast<char>(static_cast<unsigned char>(bits)); };
  if (c < 0x80) {
    byte(c);
  } else if (c < 0x800) {
    byte(0xC0U | c >> 6U);
    byte(0x80U | (c & 0x3FU));
  } else if (c < 0x10000) {
    byte(0xE0U | c >> 12U);
    byte(0x80U | (c >> 6U & 0x3FU));
    byte(0x80U | (c & 0x3FU));
  } else {
    byte(0xF0U | c >> 18U);
    byte(0x80U | (c >> 12U & 0x3FU));
    byte(0x80U | (c >> 6U & 0x3FU));
    byte(0x80U | (c & 0x3FU));
  }
}

// A BIFF8 sheet name: a character count, a flag byte (bit 0: UTF-16LE,
// else Latin-1 bytes), the characters.
std::string biff8Name(std::string_view data) {
  if (data.size() < 2) return {};
  const auto count = static_cast<unsigned char>(data[0]);
  const bool wide = (static_cast<unsigned char>(data[1]) & 1U) != 0;
  const std::string_view chars = data.substr(2);
  const std::size_t units = std::min<std::size_t>(count, wide ? chars.size() / 2 : chars.size());
  std::string name;
  for (std::size_t i = 0; i < units; ++i) {
    std::uint32_t c = wide ? u16(chars, 2 * i) : static_cast<unsigned char>(chars[i]);
    const bool lead = c >= 0xD800 && c <= 0xDBFF;
    const std::uint32_t next = wide && i + 1 < units ? u16(chars, 2 * i + 2) : 0;
    if (lead && next >= 0xDC00 && next <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10U) + (next - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // a lone surrogate
    }
    appendUtf8(name, c);
  }
  return name;
}

// Counts the formula cells of one sheet's substream, which starts with a BOF
// record at `at` and ends at its matching EOF (charts embedded in the sheet
// are substreams of their own inside it).
void scanSheet(std::string_view stream, std::size_t at, BiffSheet& sheet) {
  int depth = 0;
  for (auto record = recordAt(stream, at); record; record = recordAt(stream, record->next)) {
    if (record->type == kBof) {
      ++depth;
    } else if (record->type == kEof) {
      if (--depth <= 0) return;
    } else if (depth == 0) {
      return;  // the offset did not point at a BOF record
    } else if (depth == 1 && record->type == kFormula && record->data.size() >= 4) {
      ++sheet.formulaCells;
      if (sheet.firstFormulaCells.size() < kListedFormulaCells)
        sheet.firstFormulaCells.push_back({u16(record->data, 0) + 1, u16(record->data, 2) + 1});
    } else if (depth == 1 && record->type == kDimensions && record->data.size() >= 14) {
      // BIFF8: first row, last row + 1 (32 bits each), first column, last column + 1.
      sheet.declaredRows = u32(record->data, 4);
      sheet.declaredCols = u16(record->data, 10);
    } else if (depth == 1 && record->type == kDimensions && record->data.size() >= 8) {
      sheet.declaredRows = u16(record->data, 2);  // BIFF5: 16-bit rows
      sheet.declaredCols = u16(record->data, 6);
    }
  }
}

}  // namespace

std::vector<BiffSheet> scanBiffSheets(std::string_view stream) {
  std::vector<BiffSheet> sheets;
  std::vector<std::uint32_t> offsets;
  const auto bof = recordAt(stream, 0);
  if (!bof || bof->type != kBof || bof->data.size() < 2) return sheets;
  const bool biff8 = u16(bof->data, 0) == kBiff8Version;

  // The workbook globals: up to their EOF, the BOUNDSHEET records.
  for (auto record = recordAt(stream, bof->next); record && record->type != kEof;
       record = recordAt(stream, record->next)) {
    if (record->type != kBoundSheet || record->data.size() < 6) continue;
    BiffSheet sheet;
    sheet.isWorksheet = static_cast<std::uint8_t>(record->data[5]) == kWorksheetType;
    if (biff8) sheet.name = biff8Name(record->data.substr(6));
    offsets.push_back(u32(record->data, 0));
    sheets.push_back(std::move(sheet));
  }
  for (std::size_t i = 0; i < sheets.size(); ++i) scanSheet(stream, offsets[i], sheets[i]);
  return sheets;
}

}  // namespace tallowin::files
