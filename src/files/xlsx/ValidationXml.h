#pragma once

#include "files/xlsx/SheetContext.h"

namespace tallowin::files::xlsx {

// <dataValidations>: each rule's areas, type, operator, alert style, the
// two formulas (written from the rule's first cell, as the file format
// reads them), the flags, titles, messages and IME mode.
void writeDataValidations(SheetWriteContext& context);
void readDataValidations(const pugi::xml_node& worksheet, SheetReadContext& context);

}  // namespace tallowin::files::xlsx
