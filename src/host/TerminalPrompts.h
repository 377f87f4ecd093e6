#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "host/Prompts.h"

namespace tallowin::host {

// Prompts on a terminal, for the tallowin command. A message box prints its
// title, prompt and buttons ("[1] 确定  [2] 取消", "[Y] 是  [N] 否") and reads
// a line: a button's key, number, word or label; an empty line presses the
// default button, as Enter does; "close" or "esc" closes the box. A bad
// answer is asked again. The end of the input closes the box; a box that
// cannot be closed (Yes/No, Abort/Retry/Ignore) then raises host::Error.
// An input box shows its default text in the field: an empty line accepts
// the field as it is, any other line is the text typed, and the end of the
// input cancels (the empty text).
class TerminalPrompts : public Prompts {
 public:
  TerminalPrompts(std::ostream& out, std::istream& in) : out_(out), in_(in) {}

  int MsgBox(const std::string& prompt, int flags, const std::optional<std::string>& title) override;
  std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) override;

 private:
  void showTitleAndPrompt(const std::string& title, int icon, const std::string& prompt);
  std::optional<std::string> readLine();

  std::ostream& out_;
  std::istream& in_;
};

}  // namespace tallowin::host
