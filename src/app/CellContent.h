#pragma once

#include <string>

#include "engine/Grid.h"
#include "host/Worksheet.h"

namespace tallowin::app {

// What the edit line shows of a cell and what F2 starts editing with: its
// formula (in A1, with its "="), else its value as it would be typed again
// (numbers with all their digits, not as the cell's format shows them).
std::string editText(const host::Worksheet& sheet, engine::CellPos pos);

// "C3": the address the name box shows.
std::string cellAddress(engine::CellPos pos);

}  // namespace tallowin::app
