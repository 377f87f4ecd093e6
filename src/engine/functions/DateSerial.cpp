#include "engine/functions/DateSerial.h"

namespace tallowin::engine::functions {
namespace {

constexpr std::int64_t kLastSerial = 2958465;  // 9999-12-31

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilDate civilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp + (mp < 10 ? 3 : -9);
  return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

const std::int64_t kDay0 = daysFromCivil(1899, 12, 30);

// The serial of the first day of a month.
std::int64_t firstOfMonth(std::int64_t year, std::int64_t month) {
  if (year == 1900 && month <= 2) return month == 1 ? 1 : 32;
  return daysFromCivil(year, month, 1) - kDay0;
}

}  // namespace

std::int64_t daysInMonth(std::int64_t year, std::int64_t month) {
  if (year == 1900 && month == 2) return 29;
  const std::int64_t nextYear = month == 12 ? year + 1 : year;
  const std::int64_t nextMonth = month == 12 ? 1 : month + 1;
  return daysFromCivil(nextYear, nextMonth, 1) - daysFromCivil(year, month, 1);
}

std::optional<std::int64_t> serialOf(std::int64_t year, std::int64_t month, std::int64_t day) {
  // Whole years of months carried over first, so the month is 1..12.
  const std::int64_t monthIndex = year * 12 + (month - 1);
  const std::int64_t y = (monthIndex >= 0 ? monthIndex : monthIndex - 11) / 12;
  const std::int64_t m = monthIndex - y * 12 + 1;
  if (y < 1899 || y > 9999) return std::nullopt;
  // Before 1900 only a day count far enough forward can reach serial 0.
  const std::int64_t first = y < 1900 ? daysFromCivil(y, m, 1) - daysFromCivil(1900, 1, 1) + 1 : firstOfMonth(y, m);
  if (day > kLastSerial + 1 || day < -kLastSerial - 1) return std::nullopt;
  const std::int64_t serial = first + day - 1;
  if (serial < 0 || serial > kLastSerial) return std::nullopt;
  return serial;
}

CivilDate dateOf(std::int64_t serial) {
  if (serial == 0) return {1900, 1, 0};
  if (serial == 60) return {1900, 2, 29};
  if (serial < 60) return civilFromDays(kDay0 + serial + 1);
  return civilFromDays(kDay0 + serial);
}

}  // namespace tallowin::engine::functions
