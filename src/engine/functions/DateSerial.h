#pragma once

// Dates as the spreadsheet's serial numbers in its 1900 date system: 1 is
// 1900-01-01 and the system counts a 29 February 1900 that never was (60),
// so from 1900-03-01 (61) on a serial is the plain day count from
// 1899-12-30. 0 is "1900-01-00", the day before the first.

#include <cstdint>
#include <optional>

namespace tallowin::engine::functions {

struct CivilDate {
  std::int64_t year;
  std::int64_t month;  // 1..12
  std::int64_t day;    // 0 only for serial 0
};

// The serial of year/month/day, with months and days beyond their range
// carried over as DATE does (DATE(2024, 14, 0) is 2025-01-31); nullopt
// before serial 0 or after 9999-12-31.
std::optional<std::int64_t> serialOf(std::int64_t year, std::int64_t month, std::int64_t day);

// The date of a serial from 0 to 2958465.
CivilDate dateOf(std::int64_t serial);

// Days in a month of the 1900 system (February 1900 has 29).
std::int64_t daysInMonth(std::int64_t year, std::int64_t month);

}  // namespace tallowin::engine::functions
