#pragma once

#include "files/xlsx/SheetContext.h"

namespace tallowin::files::xlsx {

// <sheetViews>: the selection and active cell, the scroll position, frozen
// panes and whether the sheet is the selected tab.
void writeSheetViews(SheetWriteContext& context);
void readSheetViews(const pugi::xml_node& worksheet, SheetReadContext& context);
// The shape selected instead of cells, from our own part; after the shapes
// are in place.
void readSelectedShape(SheetReadContext& context);

}  // namespace tallowin::files::xlsx
