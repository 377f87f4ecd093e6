#pragma once

#include <stdexcept>
#include <string>
#include <system_error>

namespace tallowin::files {

// A workbook or source file that cannot be read or written; the message is in
// Chinese, names the file and says what is wrong with it.
class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tallowin::files
