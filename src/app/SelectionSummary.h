#pragma once

#include <string>

#include "host/Worksheet.h"

namespace tallowin::app {

// What the status bar says of a selection of more than one cell, as the
// spreadsheet's does: "平均值=85.5  计数=3  求和=171" (the count is of the
// cells that are not empty, the average and sum of the numbers among them);
// "计数=2" when none is a number; empty for one cell or only empty cells.
// Only stored cells are read, so a whole column costs what it holds.
std::string selectionSummary(const host::Worksheet& sheet);

}  // namespace tallowin::app
