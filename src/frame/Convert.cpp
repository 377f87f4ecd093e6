#include "frame/Convert.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/Coercion.h"
#include "engine/NumberText.h"
#include "host/Error.h"

namespace tallowin::convert {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

double radixNumber(std::string_view digits, int radix) {
  double value = 0;
  for (char c : digits) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0 || digit >= radix) break;
    value = value * radix + digit;
  }
  return value;
}

}  // namespace

double leadingNumber(std::string_view text) {
  std::string compact;
  for (char c : text)
    if (!isBlank(c)) compact += c;

  if (compact.size() >= 2 && compact[0] == '&') {
    const char kind = compact[1];
    if (kind == 'H' || kind == 'h') return radixNumber(std::string_view(compact).substr(2), 16);
    if (kind == 'O' || kind == 'o') return radixNumber(std::string_view(compact).substr(2), 8);
    return 0;
  }

  std::size_t i = 0;
  std::string number;
  if (i < compact.size() && (compact[i] == '+' || compact[i] == '-')) number += compact[i++];
  std::size_t digits = 0;
  while (i < compact.size() && std::isdigit(static_cast<unsigned char>(compact[i]))) number += compact[i++], ++digits;
  if (i < compact.size() && compact[i] == '.') {
    number += compact[i++];
    while (i < compact.size() && std::isdigit(static_cast<unsigned char>(compact[i]))) number += compact[i++], ++digits;
  }
  if (digits == 0) return 0;
  if (i < compact.size() && (compact[i] == 'E' || compact[i] == 'e' || compact[i] == 'D' || compact[i] == 'd')) {
    std::string exponent = "e";
    std::size_t j = i + 1;
    if (j < compact.size() && (compact[j] == '+' || compact[j] == '-')) exponent += compact[j++];
    std::size_t expDigits = 0;
    while (j < compact.size() && std::isdigit(static_cast<unsigned char>(compact[j])))
      exponent += compact[j++], ++expDigits;
    if (expDigits > 0) number += exponent;
  }
  const double value = std::strtod(number.c_str(), nullptr);
  if (!std::isfinite(value)) throw host::Error(host::kOverflow, "数值太大");
  return value;
}

std::int16_t toInt16(double number) {
  if (std::isnan(number)) throw host::Error(host::kOverflow, "溢出：数值不能转换为整数");
  const double rounded = std::nearbyint(number);  // the default rounding mode sends halves to even
  if (rounded < -32768.0 || rounded > 32767.0)
    throw host::Error(host::kOverflow, "溢出：数值超出 -32768 到 32767 的范围");
  return static_cast<std::int16_t>(rounded);
}

std::int16_t toInt16(const engine::Value& value) { return toInt16(arithmeticValue(value)); }

double arithmeticValue(const engine::Value& value) {
  switch (value.kind()) {
    case engine::ValueKind::Empty: return 0;
    case engine::ValueKind::Number: return value.asNumber();
    case engine::ValueKind::Boolean: return value.asBoolean() ? -1 : 0;
    case engine::ValueKind::Text:
      if (auto n = engine::parseNumberText(value.asText())) return *n;
      throw host::Error(host::kTypeMismatch, "类型不匹配：“" + value.asText() + "”不是数字");
    case engine::ValueKind::Error: throw errorValueMismatch(value);
  }
  throw host::Error(host::kTypeMismatch, "类型不匹配");
}

bool isTextNote(const engine::Value& value) {
  return value.kind() == engine::ValueKind::Text && !engine::parseNumberText(value.asText());
}

double roundHalfEven(double number, int decimals) {
  if (!std::isfinite(number)) return number;
  const double scale = std::pow(10.0, decimals);
  const double scaled = number * scale;
  if (!std::isfinite(scaled)) return number;
  const double result = std::nearbyint(scaled) / scale;
  return result == 0.0 ? 0.0 : result;
}

std::string numberText(double number) { return engine::numberToText(number); }

std::string valueText(const engine::Value& value) {
  switch (value.kind()) {
    case engine::ValueKind::Empty: return "";
    case engine::ValueKind::Number: return numberText(value.asNumber());
    case engine::ValueKind::Text: return value.asText();
    // The add-in's language writes booleans in its own words.
    case engine::ValueKind::Boolean: return value.asBoolean() ? "True" : "False";
    case engine::ValueKind::Error: throw errorValueMismatch(value);
  }
  return "";
}

host::Error errorValueMismatch(const engine::Value& errorValue) {
  return host::Error(host::kTypeMismatch,
                     "类型不匹配：单元格中是错误值 " + std::string(engine::errorText(errorValue.asError())));
}

}  // namespace tallowin::convert
