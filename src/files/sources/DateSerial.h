#pragma once

#include <optional>
#include <string_view>

namespace tallowin::files {

// A date and time as the spreadsheet's serial number in its 1900 date
// system: 1 is 1900-01-01, 61 is 1900-03-01 (the system counts a
// 29 February 1900 that never was, so dates from March 1900 on are one
// higher than a plain day count), and the time of day is the fraction.
//
// Reads "YYYY-MM-DD", optionally followed by "THH:MM:SS" or " HH:MM:SS" with
// fractional seconds (office:date-value of OpenDocument, and the dates the
// .xls reader gives). Nullopt for text of another shape, an impossible date,
// or a date before 1900-01-01 or after 9999-12-31, which the spreadsheet
// cannot hold.
std::optional<double> dateSerial(std::string_view isoDateTime);

// A time of day "HH:MM:SS" (the .xls reader's times) or an ISO 8601
// duration "PT12H30M05S" (office:time-value) as a fraction of a day; a
// duration may exceed one day. Nullopt for text of another shape.
std::optional<double> timeSerial(std::string_view text);

}  // namespace tallowin::files
