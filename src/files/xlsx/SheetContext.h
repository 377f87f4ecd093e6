#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "files/xlsx/Limits.h"
#include "files/xlsx/Report.h"
#include "files/xlsx/SharedStrings.h"
#include "files/xlsx/StylesXml.h"
#include "files/xlsx/XmlWriter.h"
#include "host/Workbook.h"
#include "host/Worksheet.h"

namespace tallowin::files::xlsx {

// What the writers of one worksheet's parts share. `extras` collects the
// elements of our own part for this sheet: what the standard elements
// cannot hold exactly.
struct SheetWriteContext {
  XmlWriter& xml;  // the worksheet part
  host::Workbook& book;
  host::Worksheet& sheet;
  std::size_t index;  // tab position from 0
  bool active;
  StyleWriter& styles;
  SharedStringWriter& strings;
  XmlWriter& extras;
};

// What the readers of one worksheet share. `extras` is this sheet's element
// of our own part (empty for a file we did not write).
struct SheetReadContext {
  std::string_view fileName;
  host::Workbook& book;
  host::Worksheet& sheet;
  std::size_t index;
  const XlsxLimits& limits;
  Report& report;
  pugi::xml_node extras;

  // "工作表“试卷分”" for messages.
  std::string sheetLabel() const { return "工作表“" + sheet.Name() + "”"; }
};

// The width the file writes for a column is its width in characters of the
// default font's digits plus the 5 pixels of padding the spreadsheet adds,
// here over the 8-pixel digits of the default font (宋体 12 pt).
inline constexpr double kColumnPadding = 5.0 / 8.0;

}  // namespace tallowin::files::xlsx
