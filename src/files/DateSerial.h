#pragma once

#include <optional>
#include <string_view>

namespace tallowin::files {

// Dates and times as the spreadsheet's serial numbers in its 1900 date
// system: 1 is 1900-01-01, 61 is 1900-03-01 (the system counts a
// 29 February 1900 that never was, so dates from March 1900 on are one
// higher than a plain day count), and the time of day is the fraction.
// Every reader of dates in files (cells of type "d" in .xlsx, OpenDocument's
// office:date-value and office:time-value, the texts the .xls reader gives)
// comes here.

// An ISO 8601 date, date and time, or time alone: "2024-09-01",
// "2024-09-01T08:30:00", "2024-09-01 08:30:00.5", "2024-09-01T08:30:00Z"
// (a time zone is passed over: the spreadsheet keeps none), "T08:30:00",
// "08:30". Nullopt for text of another shape, an impossible date or time,
// or a date before 1900-01-01, which the spreadsheet cannot hold.
std::optional<double> isoDateSerial(std::string_view text);

// A time of day as above, or an ISO 8601 duration "PT12H30M05S"
// (office:time-value), as a fraction of a day; a duration may exceed one
// day. Nullopt for text of another shape.
std::optional<double> timeSerial(std::string_view text);

// What the import dialog says of a workbook in the 1904 date system, whose
// serial numbers are read as they are.
inline constexpr std::string_view kDate1904Note =
    "这个工作簿使用 1904 日期系统，日期按 1900 日期系统的序列号读入，会相差 4 年零 1 天";

}  // namespace tallowin::files
