#pragma once

#include <string_view>

namespace tallowin::files {

// The formats a workbook or an import source can be read from.
enum class SourceFormat {
  Xlsx,  // Office Open XML workbook (.xlsx, .xlsm)
  Ods,   // OpenDocument spreadsheet
  Xls,   // Excel 97-2003 (BIFF in a compound file)
  Csv,   // comma- or tab-separated text
};

// The format of a file by its content: a zip with xl/workbook.xml, or whose
// [Content_Types].xml declares a workbook part of another name, is .xlsx,
// a zip whose mimetype is an OpenDocument spreadsheet is .ods, the compound
// file signature D0 CF 11 E0 A1 B1 1A E1 is .xls; anything else is text when
// the name ends in .csv, .txt or .tsv. The extension of the other formats is
// not trusted: an .xlsx renamed to .xls reads as .xlsx. Throws FileError
// naming `fileName` for an empty file and for content none of these has
// (saying what it looks like when it can: another zip package, a web page).
SourceFormat detectSourceFormat(std::string_view bytes, std::string_view fileName);

// "Excel 工作簿（.xlsx）", … for messages.
std::string_view formatDescription(SourceFormat format);

}  // namespace tallowin::files
