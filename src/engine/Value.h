#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "engine/ErrorCode.h"

namespace tallowin::engine {

enum class ValueKind { Empty, Number, Text, Boolean, Error };

// What a cell holds or a formula computes: empty, a number, a text (UTF-8),
// a boolean or an error. One type for the engine and every layer above it.
class Value {
 public:
  Value() = default;
  explicit Value(double number) : data_(number) {}
  explicit Value(std::string text) : data_(std::move(text)) {}
  explicit Value(std::string_view text) : data_(std::string(text)) {}
  explicit Value(const char* text) : data_(std::string(text)) {}
  explicit Value(bool boolean) : data_(boolean) {}
  explicit Value(ErrorCode error) : data_(error) {}

  static Value number(double n) { return Value(n); }
  static Value text(std::string_view t) { return Value(t); }
  static Value boolean(bool b) { return Value(b); }
  static Value error(ErrorCode e) { return Value(e); }

  ValueKind kind() const { return static_cast<ValueKind>(data_.index()); }
  bool isEmpty() const { return kind() == ValueKind::Empty; }
  bool isNumber() const { return kind() == ValueKind::Number; }
  bool isText() const { return kind() == ValueKind::Text; }
  bool isBoolean() const { return kind() == ValueKind::Boolean; }
  bool isError() const { return kind() == ValueKind::Error; }

  // Accessors for a value already known to be of that kind.
  double asNumber() const { return std::get<double>(data_); }
  const std::string& asText() const { return std::get<std::string>(data_); }
  bool asBoolean() const { return std::get<bool>(data_); }
  ErrorCode asError() const { return std::get<ErrorCode>(data_); }

  // Exact equality of kind and content; an empty value equals the empty text,
  // as a blank cell compares with "" in the spreadsheet.
  bool operator==(const Value& other) const;

 private:
  struct EmptyTag {
    bool operator==(const EmptyTag&) const = default;
  };
  std::variant<EmptyTag, double, std::string, bool, ErrorCode> data_;
};

// For test failure messages and debugging: 1.5, "text", TRUE, #N/A, <empty>.
std::string describe(const Value& value);

}  // namespace tallowin::engine
