#include "cli/ValueText.h"

#include <charconv>
#include <cmath>

#include "engine/NumberText.h"
#include "host/JsonText.h"

namespace tallowin::cli {
namespace {

// The shortest decimal text that reads back as the same double: JSON
// carries the number itself, not what a cell shows of it. Within the range
// where a script's JSON reader writes numbers out in full (as JavaScript
// does, 1e-6 to 1e21) they are written in full too: 100000, not 1e+05.
std::string shortestNumber(double number) {
  if (number == 0.0) return "0";
  char buffer[400];
  const double size = std::fabs(number);
  const auto format = size >= 1e-6 && size < 1e21 ? std::chars_format::fixed : std::chars_format::general;
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number, format);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string tableText(const host::Variant& value) {
  switch (value.kind()) {
    case host::ValueKind::Empty: return "";
    case host::ValueKind::Number: return engine::generalText(value.asNumber());
    case host::ValueKind::Text: return value.asText();
    case host::ValueKind::Boolean: return value.asBoolean() ? "TRUE" : "FALSE";
    case host::ValueKind::Error: return std::string(engine::errorText(value.asError()));
  }
  return "";
}

std::string jsonString(const std::string& text) { return host::jsonString(text); }

std::string jsonValue(const host::Variant& value) {
  switch (value.kind()) {
    case host::ValueKind::Empty: return "null";
    case host::ValueKind::Number: return std::isfinite(value.asNumber()) ? shortestNumber(value.asNumber()) : "null";
    case host::ValueKind::Text: return jsonString(value.asText());
    case host::ValueKind::Boolean: return value.asBoolean() ? "true" : "false";
    case host::ValueKind::Error:
      return "{\"error\":" + jsonString(std::string(engine::errorText(value.asError()))) + "}";
  }
  return "null";
}

std::string tableRows(const std::vector<std::vector<host::Variant>>& rows) {
  std::string out;
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i) out += '\t';
      out += tableText(row[i]);
    }
    out += '\n';
  }
  return out;
}

std::string jsonRows(const std::vector<std::vector<host::Variant>>& rows) {
  std::string out = "[";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (r) out += ',';
    out += '[';
    for (std::size_t i = 0; i < rows[r].size(); ++i) {
      if (i) out += ',';
      out += jsonValue(rows[r][i]);
    }
    out += ']';
  }
  return out + "]";
}

}  // namespace tallowin::cli
