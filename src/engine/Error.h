#pragma once

#include <stdexcept>
#include <string>

namespace tallowin::engine {

// Why the engine refused an operation. The host maps each kind to its own
// error number; the message is for the teacher and is in Chinese.
enum class ErrorKind {
  BadAddress,      // malformed address text
  OutOfGrid,       // a row or column outside the sheet's grid
  UnknownSheet,    // no sheet of that name or id
  DuplicateSheet,  // a sheet of that name exists
  BadSheetName,    // a name the spreadsheet does not allow for a sheet
  UnknownName,     // no defined name of that name
  BadName,         // not a valid defined name
  BadFormula,      // formula text that cannot be parsed
  PushOffGrid,     // a structure edit would push a non-empty cell off the grid
  TooLarge,        // a range too large for the operation
  BadArgument,     // any other argument out of its range
};

class EngineError : public std::runtime_error {
 public:
  EngineError(ErrorKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  ErrorKind kind() const { return kind_; }

 private:
  ErrorKind kind_;
};

}  // namespace tallowin::engine
