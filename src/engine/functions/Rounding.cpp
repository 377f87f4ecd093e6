#include "engine/functions/Rounding.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace tallowin::engine::functions {
namespace {

constexpr int kSignificantDigits = 15;

// |number| = mantissa × 10^(exponent - 14), mantissa of exactly 15 digits.
struct DecimalForm {
  std::uint64_t mantissa = 0;
  int exponent = 0;
};

DecimalForm decimalForm(double magnitude) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.*e", kSignificantDigits - 1, magnitude);  // "d.dddddddddddddde±XX"
  DecimalForm form;
  const char* c = buffer;
  for (; *c != 'e'; ++c)
    if (*c != '.') form.mantissa = form.mantissa * 10 + static_cast<std::uint64_t>(*c - '0');
  form.exponent = std::atoi(c + 1);
  return form;
}

std::uint64_t powerOfTen(int n) {
  std::uint64_t p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// kept × 10^(-digits) as the nearest double, read from its decimal text so
// no binary multiplication blurs it.
double fromDecimal(std::uint64_t kept, int digits) {
  const std::string text = std::to_string(kept) + "e" + std::to_string(-digits);
  double value = 0.0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range)
    return kept == 0 || digits > 0 ? 0.0 : std::numeric_limits<double>::infinity();
  return value;
}

}  // namespace

double roundDecimal(double number, int digits, RoundingMode mode) {
  if (number == 0.0 || !std::isfinite(number)) return number;
  const DecimalForm form = decimalForm(std::fabs(number));
  // How many of the mantissa's trailing digits lie below the rounding place.
  const int dropped = (kSignificantDigits - 1) - form.exponent - digits;
  if (dropped <= 0) return number;  // already no finer than asked

  std::uint64_t kept = 0;
  bool halfOrMore = false;
  bool anyDropped = true;  // the mantissa is never zero here
  if (dropped <= kSignificantDigits) {
    const std::uint64_t unit = powerOfTen(dropped);
    kept = form.mantissa / unit;
    const std::uint64_t rest = form.mantissa % unit;
    halfOrMore = rest >= unit / 2;
    anyDropped = rest != 0;
  }
  switch (mode) {
    case RoundingMode::HalfAwayFromZero: kept += halfOrMore ? 1 : 0; break;
    case RoundingMode::AwayFromZero: kept += anyDropped ? 1 : 0; break;
    case RoundingMode::TowardZero: break;
  }
  const double magnitude = fromDecimal(kept, digits);
  return number < 0 ? -magnitude : magnitude;
}

}  // namespace tallowin::engine::functions
