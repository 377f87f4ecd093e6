#include "files/xlsx/DateText.h"

#include <cstdint>

namespace tallowin::files::xlsx {
namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian calendar).
std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

bool isLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(std::int64_t y, std::int64_t m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// `count` digits at `pos`.
std::optional<std::int64_t> digits(std::string_view text, std::size_t pos, std::size_t count) {
  if (pos + count > text.size()) return std::nullopt;
  std::int64_t n = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    n = n * 10 + (text[i] - '0');
  }
  return n;
}

// "HH:MM[:SS[.fff]]" with an optional "Z" or offset (ignored: the
// spreadsheet keeps no time zone); the fraction of a day.
std::optional<double> timeOfDay(std::string_view text) {
  const auto h = digits(text, 0, 2);
  const auto m = digits(text, 3, 2);
  if (!h || !m || text.size() < 5 || text[2] != ':' || *h > 24 || *m > 59) return std::nullopt;
  double seconds = 0;
  std::size_t pos = 5;
  if (pos < text.size() && text[pos] == ':') {
    const auto s = digits(text, pos + 1, 2);
    if (!s || *s > 59) return std::nullopt;
    seconds = static_cast<double>(*s);
    pos += 3;
    if (pos < text.size() && text[pos] == '.') {
      double scale = 0.1;
      ++pos;
      while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        seconds += (text[pos] - '0') * scale;
        scale /= 10;
        ++pos;
      }
    }
  }
  const std::string_view zone = text.substr(pos);
  if (!zone.empty() && zone != "Z" && !((zone.front() == '+' || zone.front() == '-') && zone.size() <= 6))
    return std::nullopt;
  const double total = static_cast<double>(*h) * 3600 + static_cast<double>(*m) * 60 + seconds;
  if (total > 86400) return std::nullopt;
  return total / 86400;
}

}  // namespace

std::optional<double> isoDateSerial(std::string_view text) {
  if (!text.empty() && text.front() == 'T') return timeOfDay(text.substr(1));
  if (text.size() >= 3 && text[2] == ':') return timeOfDay(text);
  const auto y = digits(text, 0, 4);
  const auto m = digits(text, 5, 2);
  const auto d = digits(text, 8, 2);
  if (!y || !m || !d || text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  if (*m < 1 || *m > 12 || *d < 1 || *d > daysInMonth(*y, *m) || *y < 1900 || *y > 9999) return std::nullopt;
  double serial = static_cast<double>(daysFromCivil(*y, *m, *d) - daysFromCivil(1899, 12, 30));
  if (serial < 61) serial -= 1;  // before the 29 February 1900 the spreadsheet counts
  if (text.size() > 10) {
    if (text[10] != 'T' && text[10] != ' ') return std::nullopt;
    const auto time = timeOfDay(text.substr(11));
    if (!time) return std::nullopt;
    serial += *time;
  }
  return serial;
}

}  // namespace tallowin::files::xlsx
