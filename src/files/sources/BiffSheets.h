#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tallowin::files::biff {

enum class SheetKind { Worksheet, Other };  // Other: a chart, macro sheet or module

// A sheet as the workbook's BOUNDSHEET record lists it.
struct BiffSheet {
  std::string name;  // UTF-8
  SheetKind kind = SheetKind::Worksheet;
  std::size_t start = 0;  // offset of its BOF record in the stream
};

// What the workbook globals, the first part of an .xls workbook stream,
// say about the whole workbook.
struct BiffWorkbook {
  bool biff8 = true;       // Excel 97 and later; else Excel 5 or 95 (BIFF5)
  bool encrypted = false;  // a FILEPASS record: everything after it is encrypted
  bool date1904 = false;
  std::uint16_t codePage = 1252;
  std::vector<BiffSheet> sheets;  // in the order of the tabs
  std::vector<std::string> sharedStrings;
};

// Reads the workbook globals of a "Workbook" (BIFF8) or "Book" (BIFF5)
// stream, `streamName` telling which when the first BOF record does not.
// Each sheet's start is where its BOUNDSHEET record points; when any of
// those is not the start of a substream after the globals, as some programs
// write, the sheets are those substreams in order. Throws BiffError for a
// stream that is no workbook, is damaged, is from Excel 4 or earlier, or
// lists more than kMaxSourceSheets sheets.
BiffWorkbook readBiffWorkbook(std::string_view stream, std::string_view streamName);

}  // namespace tallowin::files::biff
