#include "files/DateSerial.h"

#include <charconv>
#include <cstdint>
#include <system_error>
#include <utility>

namespace tallowin::files {
namespace {

constexpr double kSecondsPerDay = 86'400.0;

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar
// (H. Hinnant's days_from_civil).
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146'097 + static_cast<std::int64_t>(dayOfEra) - 719'468;
}

bool isLeapYear(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

unsigned daysInMonth(std::int64_t year, unsigned month) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Reads exactly `digits` decimal digits at `pos`.
std::optional<unsigned> fixedDigits(std::string_view text, std::size_t& pos, std::size_t digits) {
  if (pos + digits > text.size()) return std::nullopt;
  unsigned value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const char c = text[pos + i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  pos += digits;
  return value;
}

bool expect(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "HH:MM[:SS[.fff]]" with an optional "Z" or offset ("+08:00"), as seconds;
// 24:00 only as the end of the day.
std::optional<double> timeOfDay(std::string_view text) {
  std::size_t pos = 0;
  const auto hours = fixedDigits(text, pos, 2);
  if (!hours || !expect(text, pos, ':')) return std::nullopt;
  const auto minutes = fixedDigits(text, pos, 2);
  if (!minutes) return std::nullopt;
  double seconds = 0;
  if (expect(text, pos, ':')) {
    std::size_t end = pos;
    while (end < text.size() && isDigit(text[end])) ++end;
    if (end - pos != 2) return std::nullopt;
    if (end < text.size() && text[end] == '.') {
      ++end;
      while (end < text.size() && isDigit(text[end])) ++end;
    }
    const auto [last, error] = std::from_chars(text.data() + pos, text.data() + end, seconds);
    if (error != std::errc() || last != text.data() + end) return std::nullopt;
    pos = end;
  }
  const std::string_view zone = text.substr(pos);
  if (!zone.empty() && zone != "Z" && !((zone.front() == '+' || zone.front() == '-') && zone.size() <= 6))
    return std::nullopt;
  if (*hours > 24 || *minutes > 59 || seconds >= 60) return std::nullopt;
  const double total = *hours * 3600.0 + *minutes * 60.0 + seconds;
  if (total > kSecondsPerDay) return std::nullopt;
  return total;
}

// "PT" [n "H"] [n "M"] [n[.f] "S"], at least one part, as seconds.
std::optional<double> duration(std::string_view text) {
  std::size_t pos = 2;
  double seconds = 0;
  bool anyPart = false;
  for (const auto& [unit, scale] : {std::pair{'H', 3600.0}, std::pair{'M', 60.0}, std::pair{'S', 1.0}}) {
    const std::size_t end = text.find(unit, pos);
    if (end == std::string_view::npos) continue;
    const std::string_view number = text.substr(pos, end - pos);
    double value = 0;
    const auto [last, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || error != std::errc() || last != number.data() + number.size() || value < 0 ||
        (scale != 1.0 && number.find('.') != std::string_view::npos))
      return std::nullopt;
    seconds += value * scale;
    pos = end + 1;
    anyPart = true;
  }
  if (!anyPart || pos != text.size()) return std::nullopt;
  return seconds;
}

}  // namespace

std::optional<double> isoDateSerial(std::string_view text) {
  if (text.starts_with('T')) text.remove_prefix(1);
  if (text.size() >= 3 && text[2] == ':') {
    const auto seconds = timeOfDay(text);
    if (!seconds) return std::nullopt;
    return *seconds / kSecondsPerDay;
  }
  std::size_t pos = 0;
  const auto year = fixedDigits(text, pos, 4);
  if (!year || !expect(text, pos, '-')) return std::nullopt;
  const auto month = fixedDigits(text, pos, 2);
  if (!month || !expect(text, pos, '-')) return std::nullopt;
  const auto day = fixedDigits(text, pos, 2);
  if (!day || *month < 1 || *month > 12 || *day < 1 || *day > daysInMonth(*year, *month)) return std::nullopt;
  if (*year < 1900) return std::nullopt;

  double seconds = 0;
  if (pos < text.size()) {
    if (text[pos] != 'T' && text[pos] != ' ') return std::nullopt;
    const auto time = timeOfDay(text.substr(pos + 1));
    if (!time) return std::nullopt;
    seconds = *time;
  }
  std::int64_t serial = daysFromCivil(*year, *month, *day) - daysFromCivil(1899, 12, 31);
  if (serial >= 60) ++serial;  // past the 29 February 1900 the system counts
  return static_cast<double>(serial) + seconds / kSecondsPerDay;
}

std::optional<double> timeSerial(std::string_view text) {
  const auto seconds = text.starts_with("PT") ? duration(text) : timeOfDay(text);
  if (!seconds) return std::nullopt;
  return *seconds / kSecondsPerDay;
}

}  // namespace tallowin::files
