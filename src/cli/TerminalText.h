#pragma once

#include <string>
#include <string_view>

namespace tallowin::cli {

// A text from the workbook or a file as the terminal shows it: control
// characters, which could steer the terminal, become blanks.
std::string printable(std::string_view text);

}  // namespace tallowin::cli
