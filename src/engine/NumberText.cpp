#include "engine/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/TextUtil.h"

namespace tallowin::engine {
namespace {

std::string trimTrailingZeros(std::string digits) {
  if (digits.find('.') == std::string::npos) return digits;
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  if (!digits.empty() && digits.back() == '.') digits.pop_back();
  return digits;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A number's significant decimal digits: the value is d.ddd x 10^exponent.
// Rounding is done on these digits, not on the double, so that a number
// rounds as its 15-digit decimal form does (0.1 + 0.2 is 0.3).
struct Digits {
  bool negative = false;
  std::string digits;  // the first is not zero; no trailing zeros
  int exponent = 0;
};

void dropTrailingZeros(Digits& d) {
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
}

// A finite number other than zero, to 15 significant digits.
Digits digitsOf(double number) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(number));  // "d.dddddddddddddde+XX"
  const std::string_view text(buffer);
  const std::size_t e = text.find('e');
  Digits d;
  d.negative = number < 0;
  d.digits = std::string(text.substr(0, 1)) + std::string(text.substr(2, e - 2));
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), d.exponent);
  dropTrailingZeros(d);
  return d;
}

// `keep` (at least 1) significant digits, halves away from zero.
Digits roundedTo(Digits d, std::size_t keep) {
  if (d.digits.size() <= keep) return d;
  const bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    std::size_t i = keep;
    while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
    if (i == 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    } else {
      ++d.digits[i - 1];
    }
  }
  dropTrailingZeros(d);
  return d;
}

std::string fixedNotation(const Digits& d) {
  std::string text = d.negative ? "-" : "";
  if (d.exponent < 0) return text + "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
  const auto integerDigits = static_cast<std::size_t>(d.exponent) + 1;
  if (d.digits.size() <= integerDigits) return text + d.digits + std::string(integerDigits - d.digits.size(), '0');
  return text + d.digits.substr(0, integerDigits) + "." + d.digits.substr(integerDigits);
}

std::string scientificNotation(const Digits& d) {
  std::string text = d.negative ? "-" : "";
  text += d.digits.substr(0, 1);
  if (d.digits.size() > 1) text += "." + d.digits.substr(1);
  const std::string exponent = std::to_string(std::abs(d.exponent));
  return text + (d.exponent < 0 ? "E-" : "E+") + (exponent.size() < 2 ? "0" : "") + exponent;
}

}  // namespace

std::string numberToText(double number) {
  if (std::isnan(number)) return "#NUM!";
  if (number == 0.0) return "0";
  const double magnitude = std::fabs(number);
  char buffer[64];
  if (magnitude >= 1e-9 && magnitude < 1e15) {
    // 15 significant digits in fixed notation.
    const int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    const int decimals = std::max(0, 14 - exponent);
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, number);
    std::string text = trimTrailingZeros(buffer);
    if (text == "-0") return "0";
    return text;
  }
  std::snprintf(buffer, sizeof buffer, "%.14E", number);
  std::string text(buffer);
  const auto e = text.find('E');
  std::string mantissa = trimTrailingZeros(text.substr(0, e));
  std::string exponentPart = text.substr(e + 1);  // "+20" or "-10"
  const char sign = exponentPart[0];
  std::string expDigits = exponentPart.substr(1);
  while (expDigits.size() > 2 && expDigits[0] == '0') expDigits.erase(0, 1);
  return mantissa + "E" + sign + expDigits;
}

std::string generalText(double number) {
  if (!std::isfinite(number)) return "#NUM!";
  if (number == 0.0) return "0";
  constexpr int kWidth = 11;
  const Digits digits = digitsOf(number);
  const auto fits = [&](const std::string& text) {
    return text.size() - (digits.negative ? 1 : 0) <= static_cast<std::size_t>(kWidth);
  };
  // Beyond these exponents the fixed form cannot fit.
  if (digits.exponent > -kWidth && digits.exponent < kWidth) {
    if (std::string exact = fixedNotation(digits); fits(exact)) return exact;
  }
  // Fixed again, with as many decimals as the width leaves ("0." or the
  // integer digits and the point take the rest); below 0.0001 this keeps
  // fewer digits than the scientific form would.
  if (digits.exponent >= -4 && digits.exponent < kWidth) {
    const int decimals = std::max(0, digits.exponent >= 0 ? kWidth - 2 - digits.exponent : kWidth - 2);
    const auto keep = static_cast<std::size_t>(digits.exponent + 1 + decimals);
    if (std::string filled = fixedNotation(roundedTo(digits, keep)); fits(filled)) return filled;
  }
  // d.ddddE+XX: the mantissa takes what the exponent leaves.
  const int exponentDigits = std::abs(digits.exponent) >= 100 ? 3 : 2;
  const auto keep = static_cast<std::size_t>(kWidth - 3 - exponentDigits);
  return scientificNotation(roundedTo(digits, keep));
}

std::optional<double> parseNumberText(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  if (begin == end) return std::nullopt;
  std::string_view body = text.substr(begin, end - begin);

  bool percent = false;
  if (body.back() == '%') {
    percent = true;
    body.remove_suffix(1);
    while (!body.empty() && isBlank(body.back())) body.remove_suffix(1);
  }
  bool negative = false;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  if (body.empty()) return std::nullopt;

  // Strict shape: digits [. digits] [E [sign] digits], at least one mantissa digit.
  std::size_t i = 0;
  std::size_t mantissaDigits = 0;
  while (i < body.size() && isAsciiDigit(body[i])) ++i, ++mantissaDigits;
  if (i < body.size() && body[i] == '.') {
    ++i;
    while (i < body.size() && isAsciiDigit(body[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return std::nullopt;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < body.size() && isAsciiDigit(body[i])) ++i, ++expDigits;
    if (expDigits == 0) return std::nullopt;
  }
  if (i != body.size()) return std::nullopt;

  double value = 0.0;
  const auto result = std::from_chars(body.data(), body.data() + body.size(), value);
  if (result.ec != std::errc() || result.ptr != body.data() + body.size()) return std::nullopt;
  if (!std::isfinite(value)) return std::nullopt;
  if (negative) value = -value;
  if (percent) value /= 100.0;
  return value;
}

}  // namespace tallowin::engine
