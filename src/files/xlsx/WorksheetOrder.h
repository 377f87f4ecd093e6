#pragma once

#include <array>
#include <string_view>

namespace tallowin::files::xlsx {

// The children of <worksheet> in the order the file format requires; a
// spreadsheet refuses a sheet whose elements come in another order. The
// writer's sections (SheetWriter.cpp) are checked against this table.
inline constexpr std::array<std::string_view, 38> kWorksheetOrder = {
    "sheetPr",
    "dimension",
    "sheetViews",
    "sheetFormatPr",
    "cols",
    "sheetData",
    "sheetCalcPr",
    "sheetProtection",
    "protectedRanges",
    "scenarios",
    "autoFilter",
    "sortState",
    "dataConsolidate",
    "customSheetViews",
    "mergeCells",
    "phoneticPr",
    "conditionalFormatting",
    "dataValidations",
    "hyperlinks",
    "printOptions",
    "pageMargins",
    "pageSetup",
    "headerFooter",
    "rowBreaks",
    "colBreaks",
    "customProperties",
    "cellWatches",
    "ignoredErrors",
    "smartTags",
    "drawing",
    "legacyDrawing",
    "legacyDrawingHF",
    "picture",
    "oleObjects",
    "controls",
    "webPublishItems",
    "tableParts",
    "extLst",
};

// The place of an element in that order; kWorksheetOrder.size() for one not in it.
constexpr std::size_t worksheetOrderOf(std::string_view element) {
  for (std::size_t i = 0; i < kWorksheetOrder.size(); ++i)
    if (kWorksheetOrder[i] == element) return i;
  return kWorksheetOrder.size();
}

}  // namespace tallowin::files::xlsx
