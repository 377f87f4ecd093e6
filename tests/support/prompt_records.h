#pragma once

// Boxes as a test expects them in a prompt transcript, how a failing test
// prints one, and the host a version marker of the Settings sheet means.
#include <ostream>
#include <string>

#include "host/PromptRecord.h"
#include "host/Settings.h"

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

// The host settings for a host-version marker: "2k" is the 2000 host, any
// other the 2003 one.
inline Settings settingsForMarker(const std::string& marker) {
  Settings settings;
  if (marker == "2k") settings.readText("HostVersion = 9.0", "test");
  return settings;
}

}  // namespace tallowin::host
