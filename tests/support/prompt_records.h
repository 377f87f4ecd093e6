#pragma once

// Boxes as a test expects them in a prompt transcript, and how a failing
// test prints one.
#include <ostream>
#include <string>

#include "host/PromptRecord.h"

namespace tallowin::host {

// Transcript lines in test failures, as JSON.
inline void PrintTo(const PromptRecord& record, std::ostream* out) { *out << toJsonLine(record); }

// A message box and an input box, each answered by the script.
inline PromptRecord messageBox(std::string prompt, int flags, std::string title, std::string answer) {
  return {BoxKind::MsgBox, std::move(prompt), std::move(title), flags, "", std::move(answer), false};
}
inline PromptRecord inputBox(std::string prompt, std::string title, std::string defaultText, std::string answer) {
  return {BoxKind::InputBox, std::move(prompt), std::move(title), 0, std::move(defaultText), std::move(answer), false};
}

}  // namespace tallowin::host
