#pragma once

#include <string>
#include <string_view>

#include "engine/Value.h"

namespace tallowin::print {

// The text a cell shows for its value and number format: numbers in the
// General format as the spreadsheet writes them (up to 15 digits), or with
// the fixed decimals of a "0", "0.00", "0.0%" format (halves away from zero,
// as the spreadsheet displays them); texts as they are; TRUE and FALSE;
// errors as #N/A, #DIV/0!, …; an empty cell nothing. Other number formats
// show the number as General does.
std::string cellText(const engine::Value& value, std::string_view numberFormat);

}  // namespace tallowin::print
