#include "engine/Coercion.h"

#include <cmath>

#include "engine/NumberText.h"
#include "engine/TextUtil.h"

namespace tallowin::engine {

std::variant<double, ErrorCode> toNumber(const Value& value) {
  switch (value.kind()) {
    case ValueKind::Empty: return 0.0;
    case ValueKind::Number: return value.asNumber();
    case ValueKind::Boolean: return value.asBoolean() ? 1.0 : 0.0;
    case ValueKind::Text:
      if (auto n = parseNumberText(value.asText())) return *n;
      return ErrorCode::Value;
    case ValueKind::Error: return value.asError();
  }
  return ErrorCode::Value;
}

std::variant<std::string, ErrorCode> toText(const Value& value) {
  switch (value.kind()) {
    case ValueKind::Empty: return std::string();
    case ValueKind::Number: return numberToText(value.asNumber());
    case ValueKind::Boolean: return std::string(value.asBoolean() ? "TRUE" : "FALSE");
    case ValueKind::Text: return value.asText();
    case ValueKind::Error: return value.asError();
  }
  return ErrorCode::Value;
}

std::variant<bool, ErrorCode> toBoolean(const Value& value) {
  switch (value.kind()) {
    case ValueKind::Empty: return false;
    case ValueKind::Number: return value.asNumber() != 0.0;
    case ValueKind::Boolean: return value.asBoolean();
    case ValueKind::Text:
      if (equalsIgnoreAsciiCase(value.asText(), "TRUE")) return true;
      if (equalsIgnoreAsciiCase(value.asText(), "FALSE")) return false;
      return ErrorCode::Value;
    case ValueKind::Error: return value.asError();
  }
  return ErrorCode::Value;
}

namespace {

int typeRank(ValueKind kind) {
  switch (kind) {
    case ValueKind::Number: return 0;
    case ValueKind::Text: return 1;
    case ValueKind::Boolean: return 2;
    default: return 3;
  }
}

Value emptyLike(const Value& other) {
  switch (other.kind()) {
    case ValueKind::Text: return Value(std::string());
    case ValueKind::Boolean: return Value(false);
    default: return Value(0.0);
  }
}

template <class T>
int threeWay(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

int compareValues(const Value& left, const Value& right) {
  if (left.isEmpty() && right.isEmpty()) return 0;
  if (left.isEmpty()) return compareValues(emptyLike(right), right);
  if (right.isEmpty()) return compareValues(left, emptyLike(left));
  if (left.kind() != right.kind()) return threeWay(typeRank(left.kind()), typeRank(right.kind()));
  switch (left.kind()) {
    case ValueKind::Number: return threeWay(left.asNumber(), right.asNumber());
    case ValueKind::Text: return compareCaseless(left.asText(), right.asText());
    case ValueKind::Boolean: return threeWay(left.asBoolean(), right.asBoolean());
    default: return 0;
  }
}

Value numberResult(double number) {
  if (!std::isfinite(number)) return Value(ErrorCode::Num);
  return Value(number == 0.0 ? 0.0 : number);  // no negative zero
}

}  // namespace tallowin::engine
