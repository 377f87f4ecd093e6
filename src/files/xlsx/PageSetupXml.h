#pragma once

#include <optional>
#include <vector>

#include "engine/Grid.h"
#include "files/xlsx/SheetContext.h"

namespace tallowin::files::xlsx {

// The page set-up's elements of a worksheet, each written at its place in
// the worksheet's order: <sheetPr> (fit to pages), <printOptions>,
// <pageMargins> (inches), <pageSetup> and <headerFooter>. The print titles
// and the print area are defined names of the workbook (WorkbookXml).
void writeSheetProperties(SheetWriteContext& context);
void writePrintOptions(SheetWriteContext& context);
void writePageMargins(SheetWriteContext& context);
void writePageSetup(SheetWriteContext& context);
void writeHeaderFooter(SheetWriteContext& context);

// The print titles and the print area the workbook's defined names give a sheet.
struct PrintNames {
  std::vector<engine::Area> titles;
  std::vector<engine::Area> area;
};

// Reads all of the above and puts the set-up on the sheet.
void readPageSetup(const pugi::xml_node& worksheet, const PrintNames& names, SheetReadContext& context);

// A header or footer in the file's one text ("&L…&C…&R…") and back.
struct HeaderFooterParts {
  std::string left, center, right;
  bool operator==(const HeaderFooterParts&) const = default;
};
std::string joinHeaderFooter(const HeaderFooterParts& parts);
HeaderFooterParts splitHeaderFooter(std::string_view text);

}  // namespace tallowin::files::xlsx
