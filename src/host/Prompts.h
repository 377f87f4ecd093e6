#pragma once

#include <optional>
#include <string>

namespace tallowin::host {

// The style of a message box: one button set, plus an icon, plus a default
// button, added together as the add-in writes them (vbOKCancel + vbExclamation
// + vbDefaultButton2 = 305). One enumeration, so that the sum is plain int
// arithmetic.
enum VbMsgBoxStyle : int {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbAbortRetryIgnore = 2,
  vbYesNoCancel = 3,
  vbYesNo = 4,
  vbRetryCancel = 5,

  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,

  vbDefaultButton1 = 0,
  vbDefaultButton2 = 256,
  vbDefaultButton3 = 512,
};

// The button that answered a message box.
enum VbMsgBoxResult : int {
  vbOK = 1,
  vbCancel = 2,
  vbAbort = 3,
  vbRetry = 4,
  vbIgnore = 5,
  vbYes = 6,
  vbNo = 7,
};

// The modal boxes a command shows: it waits for the answer. A box without a
// title of its own shows the product name. Closing a box (its close button or
// Esc) answers Cancel where the box has a Cancel button and OK on an OK-only
// box; Yes/No and Abort/Retry/Ignore boxes cannot be closed without an answer.
// An implementation raises host::Error (kInvalidCall) for flags that are not a
// button set plus an icon plus a default button.
class Prompts {
 public:
  virtual ~Prompts() = default;

  // Shows `prompt` (it may hold line breaks) and returns the VbMsgBoxResult
  // of the button chosen.
  virtual int MsgBox(const std::string& prompt, int flags = 0,
                     const std::optional<std::string>& title = std::nullopt) = 0;

  // Shows `prompt` with a text field holding `defaultText`; returns the
  // field's text on OK and the empty text on Cancel or close.
  virtual std::string InputBox(const std::string& prompt, const std::string& title = {},
                               const std::string& defaultText = {}) = 0;
};

}  // namespace tallowin::host
