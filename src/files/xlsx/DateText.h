#pragma once

#include <optional>
#include <string_view>

namespace tallowin::files::xlsx {

// The serial number of an ISO 8601 date or date and time as a cell of type
// "d" holds it ("2024-09-01", "2024-09-01T08:30:00", "2024-09-01T08:30:00.5Z",
// or a time alone, "T08:30:00" or "08:30:00"), in the spreadsheet's 1900
// date system (1900-03-01 is 61, as the spreadsheet counts the 29 February
// 1900 that never was). nullopt for text that is not such a date.
std::optional<double> isoDateSerial(std::string_view text);

}  // namespace tallowin::files::xlsx
