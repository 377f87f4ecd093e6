#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "engine/Grid.h"
#include "files/xlsx/Limits.h"
#include "host/Workbook.h"

namespace tallowin::files::xlsx {

// The workbook part we write: the sheets in tab order (the n-th sheet is
// relationship rId<n>), the active tab, the defined names (the workbook's
// names, and each sheet's print titles and print area as _xlnm.Print_Titles
// and _xlnm.Print_Area of that sheet), and a request to recompute on load.
std::string writeWorkbookPart(host::Workbook& book);

// What the reader takes from a workbook part.
struct WorkbookSheet {
  std::string name;
  std::string relationshipId;
  bool hidden = false;
};
struct WorkbookName {
  std::string name;
  std::optional<std::int64_t> localSheet;  // index into the sheets, for a name of one sheet
  std::string formula;
};
struct WorkbookContents {
  std::vector<WorkbookSheet> sheets;
  std::int64_t activeTab = 0;
  std::vector<WorkbookName> names;
  bool date1904 = false;
};
WorkbookContents readWorkbookPart(const pugi::xml_node& workbook, std::string_view fileName, const XlsxLimits& limits);

inline constexpr std::string_view kPrintTitlesName = "_xlnm.Print_Titles";
inline constexpr std::string_view kPrintAreaName = "_xlnm.Print_Area";

// The areas of a print name's formula ("'试卷分'!$A:$B,'试卷分'!$1:$2");
// nullopt when it is not a list of references.
std::optional<std::vector<engine::Area>> parsePrintAreas(std::string_view formula, std::size_t maxAreas);

}  // namespace tallowin::files::xlsx
