#include "engine/Value.h"

#include "engine/NumberText.h"

namespace tallowin::engine {

bool Value::operator==(const Value& other) const {
  if (isEmpty() && other.isText()) return other.asText().empty();
  if (isText() && other.isEmpty()) return asText().empty();
  return data_ == other.data_;
}

std::string describe(const Value& value) {
  switch (value.kind()) {
    case ValueKind::Empty: return "<empty>";
    case ValueKind::Number: return numberToText(value.asNumber());
    case ValueKind::Text: return "\"" + value.asText() + "\"";
    case ValueKind::Boolean: return value.asBoolean() ? "TRUE" : "FALSE";
    case ValueKind::Error: return std::string(errorText(value.asError()));
  }
  return "?";
}

}  // namespace tallowin::engine
