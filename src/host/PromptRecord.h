#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "host/PromptBox.h"

namespace tallowin::host {

// One box as a transcript keeps it: what was asked and what was answered.
struct PromptRecord {
  BoxKind kind = BoxKind::MsgBox;
  std::string prompt;       // as the command gave it
  std::string title;        // as shown
  int flags = 0;            // the message box's flags; 0 for an input box
  std::string defaultText;  // the input box's default text; empty for a message box
  // The message box's button word ("yes", as buttonWord gives it), or the
  // text the input box returned.
  std::string answer;
  bool defaulted = false;  // no answer was given: the box answered its default

  bool operator==(const PromptRecord&) const = default;
};

// The record as one line of JSON, without the line break:
// {"kind":"msgbox","prompt":"…","title":"…","flags":4,"default":"","answer":"yes","defaulted":false}
std::string toJsonLine(const PromptRecord& record);
// Every record as a line of JSON.
void writeJsonLines(std::ostream& out, const std::vector<PromptRecord>& records);

}  // namespace tallowin::host
