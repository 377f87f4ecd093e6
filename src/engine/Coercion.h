#pragma once

#include <optional>
#include <string>
#include <variant>

#include "engine/Value.h"

namespace tallowin::engine {

// How the formula language turns one kind of value into another. Each
// returns the error value when the conversion is not possible.

// Empty 0, boolean 1 or 0, a text that reads as a number, else #VALUE!.
std::variant<double, ErrorCode> toNumber(const Value& value);
// Numbers as numberToText, booleans "TRUE"/"FALSE", empty "".
std::variant<std::string, ErrorCode> toText(const Value& value);
// Numbers: not zero; texts "TRUE"/"FALSE" in any case; empty FALSE.
std::variant<bool, ErrorCode> toBoolean(const Value& value);

// The order of the comparison operators: numbers < texts < booleans; texts
// compare without case; an empty value compares as 0, "" or FALSE, whichever
// the other side is. Errors must be handled by the caller. Returns -1, 0, 1.
int compareValues(const Value& left, const Value& right);

// A double result as a value: infinities and NaN become #NUM!.
Value numberResult(double number);

inline bool isError(const std::variant<double, ErrorCode>& v) { return std::holds_alternative<ErrorCode>(v); }

}  // namespace tallowin::engine
