#pragma once

// Builds .xls files record by record for the reader's tests: the cases a
// spreadsheet program does not write on request (an Excel 95 file in a
// Chinese code page, error constants, strings split across CONTINUE
// records at chosen points, a sheet list that points elsewhere), each in a
// compound file of its own.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Value.h"
#include "files/FileError.h"
#include "files/sources/XlsReader.h"
#include "host/Application.h"

namespace tallowin::files::testing {

template <std::integral Number>
std::string le16(Number number) {
  const auto value = static_cast<std::uint32_t>(number);
  return {static_cast<char>(value & 0xFFU), static_cast<char>((value >> 8U) & 0xFFU)};
}
template <std::integral Number>
std::string le32(Number number) {
  const auto value = static_cast<std::uint32_t>(number);
  return le16(value & 0xFFFFU) + le16(value >> 16U);
}
inline std::string le64(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  return le32(static_cast<std::uint32_t>(bits)) + le32(static_cast<std::uint32_t>(bits >> 32U));
}

// One record: type, length, data.
inline std::string record(std::uint16_t type, std::string_view data) {
  if (data.size() > 0xFFFF) throw std::logic_error("record too long");
  return le16(type) + le16(static_cast<std::uint32_t>(data.size())) + std::string(data);
}
inline std::string continueRecord(std::string_view data) { return record(0x003C, data); }

// The start of every cell record: row and column from 0, format 15.
inline std::string cellAt(int row, int col) { return le16(row) + le16(col) + le16(15); }

inline std::string numberCell(int row, int col, double value) { return record(0x0203, cellAt(row, col) + le64(value)); }
inline std::string rkCell(int row, int col, std::uint32_t rk) { return record(0x027E, cellAt(row, col) + le32(rk)); }
inline std::string boolErrCell(int row, int col, std::uint8_t value, bool isError) {
  return record(0x0205, cellAt(row, col) + std::string{static_cast<char>(value), static_cast<char>(isError ? 1 : 0)});
}
inline std::string labelSstCell(int row, int col, std::uint32_t index) {
  return record(0x00FD, cellAt(row, col) + le32(index));
}
// A FORMULA record with the 8 bytes of its last result and the formula's
// tokens (=1 unless told: the reader takes the result, not the formula).
inline std::string formulaCell(int row, int col, std::string_view result,
                               std::string_view tokens = std::string_view("\x1E\x01\x00", 3)) {
  return record(0x0006,
                cellAt(row, col) + std::string(result) + le16(0) + le32(0) + le16(tokens.size()) + std::string(tokens));
}
// The result bytes of a formula whose result is no number.
inline std::string specialResult(std::uint8_t kind, std::uint8_t value) {
  return std::string{static_cast<char>(kind), 0, static_cast<char>(value), 0, 0, 0} + "\xFF\xFF";
}

// A BIFF8 string: its length in one byte or two, the flag byte, the
// characters one byte each when all are below U+0100, else UTF-16.
inline std::string unicodeString(std::u16string_view text, bool lengthInByte = false) {
  bool wide = false;
  for (const char16_t unit : text) wide = wide || unit > 0xFF;
  std::string bytes = lengthInByte ? std::string(1, static_cast<char>(text.size())) : le16(text.size());
  bytes += wide ? '\x01' : '\x00';
  for (const char16_t unit : text) bytes += wide ? le16(unit) : std::string(1, static_cast<char>(unit));
  return bytes;
}
// A BIFF5 string: its length in one byte or two, then the bytes.
inline std::string byteString(std::string_view bytes, bool lengthInByte = false) {
  return (lengthInByte ? std::string(1, static_cast<char>(bytes.size())) : le16(bytes.size())) + std::string(bytes);
}

// A workbook stream: the globals (BOF, CODEPAGE, what `globals` adds, one
// BOUNDSHEET a sheet, EOF), then each sheet's substream (BOF, DIMENSIONS,
// its records, EOF), BOUNDSHEET pointing at each sheet's BOF unless told
// otherwise.
struct BiffBook {
  struct Sheet {
    std::string nameField;  // unicodeString(…, true) or byteString(…, true)
    std::string records;
    std::uint8_t type = 0;   // 0 worksheet, 1 macro sheet, 2 chart, 6 module
    std::uint8_t state = 0;  // 0 visible, 1 hidden
  };

  bool biff8 = true;
  std::uint16_t codePage = 1200;
  std::string globals;  // records after CODEPAGE: SST, DATEMODE, FILEPASS, …
  std::vector<Sheet> sheets;
  std::optional<std::uint32_t> everySheetAt;  // where every BOUNDSHEET points instead

  std::string bof(std::uint16_t substream) const {
    return record(0x0809, biff8 ? le16(0x0600) + le16(substream) + le16(0x0DBB) + le16(0x07CC) + le32(0) + le32(6)
                                : le16(0x0500) + le16(substream) + le16(0x0DBB) + le16(0x07CC));
  }

  // DIMENSIONS of an empty sheet, as programs write it before the cells
  // (LibreOffice passes over the record right after a sheet's BOF).
  std::string dimensions() const { return record(0x0200, biff8 ? std::string(14, '\0') : std::string(10, '\0')); }

  std::string stream() const {
    std::string head = bof(0x0005) + record(0x0042, le16(codePage)) + globals;
    std::size_t boundSheets = 0;
    for (const Sheet& sheet : sheets) boundSheets += 4 + 6 + sheet.nameField.size();
    std::size_t at = head.size() + boundSheets + 4;  // after the globals' EOF
    std::string body;
    for (const Sheet& sheet : sheets) {
      head += record(0x0085, le32(everySheetAt.value_or(static_cast<std::uint32_t>(at + body.size()))) +
                                 std::string{static_cast<char>(sheet.state), static_cast<char>(sheet.type)} +
                                 sheet.nameField);
      body += bof(sheet.type == 2 ? 0x0020 : 0x0010) + dimensions() + sheet.records + record(0x000A, "");
    }
    return head + record(0x000A, "") + body;
  }
};

// A compound file (version 3, 512-byte sectors) holding one stream of the
// root storage, of exactly the stream's size: one under 4096 bytes in the
// mini stream (64-byte sectors), as every writer puts it.
inline std::string compoundFile(std::string_view name, std::string stream) {
  constexpr std::uint32_t kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSector = 0xFFFFFFFD;
  const auto sectorsFor = [](std::size_t bytes, std::size_t sectorSize) {
    return (bytes + sectorSize - 1) / sectorSize;
  };
  // A chain of `count` sectors from `first`, as allocation-table entries.
  const auto chain = [&](std::uint32_t first, std::size_t count) {
    std::string entries;
    for (std::size_t i = 0; i < count; ++i)
      entries += le32(i + 1 < count ? first + static_cast<std::uint32_t>(i) + 1 : kEnd);
    return entries;
  };
  const bool mini = stream.size() < 4096;
  const std::size_t streamSize = stream.size();
  std::string miniFat;
  if (mini) {
    const std::size_t miniSectors = sectorsFor(stream.size(), 64);
    miniFat = chain(0, miniSectors);
    miniFat.resize(sectorsFor(miniFat.size(), 512) * 512, '\xFF');
    stream.resize(miniSectors * 64, '\0');  // the mini stream, the root entry's data
  }
  const std::size_t miniFatSectors = miniFat.size() / 512;
  const std::size_t dataSectors = sectorsFor(stream.size(), 512);
  std::size_t fatSectors = 1;
  while (fatSectors * 128 < fatSectors + 1 + miniFatSectors + dataSectors) ++fatSectors;
  if (fatSectors > 109) throw std::logic_error("stream too long for the header's table");
  const auto directorySector = static_cast<std::uint32_t>(fatSectors);
  const auto firstMiniFatSector = static_cast<std::uint32_t>(fatSectors + 1);
  const auto firstDataSector = static_cast<std::uint32_t>(fatSectors + 1 + miniFatSectors);

  std::string header = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + std::string(16, '\0') + le16(0x003E) + le16(3) +
                       le16(0xFFFE) + le16(9) + le16(6) + std::string(6, '\0') + le32(0) + le32(fatSectors) +
                       le32(directorySector) + le32(0) + le32(4096) + le32(mini ? firstMiniFatSector : kEnd) +
                       le32(miniFatSectors) + le32(kEnd) + le32(0);
  for (std::size_t i = 0; i < 109; ++i) header += le32(i < fatSectors ? static_cast<std::uint32_t>(i) : kFree);

  std::string fat;
  for (std::size_t i = 0; i < fatSectors; ++i) fat += le32(kFatSector);
  fat += le32(kEnd);  // the directory's one sector
  fat += chain(firstMiniFatSector, miniFatSectors) + chain(firstDataSector, dataSectors);
  fat.resize(fatSectors * 512, '\xFF');

  const auto entry = [](std::u16string_view entryName, std::uint8_t type, std::uint32_t child, std::uint32_t start,
                        std::size_t size) {
    std::string bytes;
    for (const char16_t unit : entryName) bytes += le16(unit);
    bytes.resize(64, '\0');
    bytes += le16(entryName.empty() ? 0 : (entryName.size() + 1) * 2);
    bytes += {static_cast<char>(type), 1};
    bytes +=
        le32(kFree) + le32(kFree) + le32(child) + std::string(16 + 4 + 16, '\0') + le32(start) + le32(size) + le32(0);
    return bytes;
  };
  const std::u16string streamName(name.begin(), name.end());
  const std::string directory = entry(u"Root Entry", 5, 1, mini ? firstDataSector : kEnd, mini ? stream.size() : 0) +
                                entry(streamName, 2, kFree, mini ? 0 : firstDataSector, streamSize) +
                                entry(u"", 0, kFree, 0, 0) + entry(u"", 0, kFree, 0, 0);
  stream.resize(dataSectors * 512, '\0');
  return header + fat + directory + miniFat + stream;
}

inline std::string xlsFile(const BiffBook& book, std::string_view streamName = "Workbook") {
  return compoundFile(streamName, book.stream());
}

// A workbook read from .xls bytes as the file "成绩.xls".
struct XlsBook {
  explicit XlsBook(std::string_view bytes) : notes(readXls(bytes, book, "成绩.xls")) {}

  host::Application app;
  host::Workbook& book = app.Workbooks().Add("source");
  std::vector<std::string> notes;
};

// The message the reader refuses the bytes with, "" (and a failure) when it reads them.
inline std::string xlsRefusal(std::string_view bytes) {
  try {
    XlsBook read(bytes);
  } catch (const FileError& error) {
    return error.what();
  }
  ADD_FAILURE() << "the file was read";
  return {};
}

struct ExpectedCell {
  const char* address;
  engine::Value value;
};

// Each cell's value: of the same kind, a number within a billionth (a
// date's time of day is a fraction with many digits).
inline void expectCells(host::Worksheet& sheet, const std::vector<ExpectedCell>& cells) {
  for (const ExpectedCell& cell : cells) {
    const engine::Value got = sheet.Range(cell.address).Value();
    EXPECT_EQ(got.kind(), cell.value.kind()) << cell.address << ": " << engine::describe(got);
    if (got.isNumber() && cell.value.isNumber())
      EXPECT_NEAR(got.asNumber(), cell.value.asNumber(), 1e-9) << cell.address;
    else
      EXPECT_EQ(got, cell.value) << cell.address << ": " << engine::describe(got);
  }
}

}  // namespace tallowin::files::testing
