#pragma once

#include <stdexcept>
#include <string>

namespace tallowin::host {

// The host's error numbers, as the add-in's error handlers know them.
inline constexpr int kInvalidCall = 5;            // invalid procedure call or argument
inline constexpr int kOverflow = 6;               // a number too large for its type
inline constexpr int kSubscriptOutOfRange = 9;    // no such item in a collection
inline constexpr int kDivisionByZero = 11;        // division by zero
inline constexpr int kTypeMismatch = 13;          // a value of the wrong kind
inline constexpr int kObjectNotSet = 91;          // an object variable with no object
inline constexpr int kObjectRequired = 424;       // an object was needed
inline constexpr int kNotSupported = 438;         // the object has no such property or method
inline constexpr int kRefused = 1004;             // the host refused the operation
inline constexpr int kApplicationDefined = 1004;  // raised by the add-in's own code

// The host's standard Chinese text for an error number: 下标越界, 类型不匹配, …
std::string standardErrorText(int number);

// An error the host raises: its number, for the add-in's handlers, and a text
// that a teacher can read.
class Error : public std::runtime_error {
 public:
  Error(int number, const std::string& message) : std::runtime_error(message), number_(number) {}
  // The error with the host's standard text for its number.
  explicit Error(int number) : Error(number, standardErrorText(number)) {}

  int number() const { return number_; }

 private:
  int number_;
};

}  // namespace tallowin::host
