#include "engine/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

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
