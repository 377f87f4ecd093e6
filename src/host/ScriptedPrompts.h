#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "host/PromptBox.h"
#include "host/PromptRecord.h"
#include "host/Prompts.h"

namespace tallowin::host {

// One answer given in advance to the next box a command shows.
struct ScriptedAnswer {
  enum class Kind {
    Button,  // a button by its VbMsgBoxResult; an input box takes vbOK (its field as it is) and vbCancel
    Close,   // the close button or Esc
    Text,    // an input box: this text typed into the field, then OK
    Word,    // a word from a command line, read by the box that takes it
  };
  Kind kind = Kind::Button;
  int button = 0;
  std::string text;  // the typed text or the word

  static ScriptedAnswer pressing(int result) { return {Kind::Button, result, {}}; }
  static ScriptedAnswer closing() { return {Kind::Close, 0, {}}; }
  static ScriptedAnswer typing(std::string typed) { return {Kind::Text, 0, std::move(typed)}; }
  // A message box reads the word with parseButtonWord ("yes", "是", "6",
  // "close", …). An input box reads "ok"/"确定" as OK with its field as it
  // is, "cancel"/"取消" and "close" as Cancel, and any other word, numbers
  // and "是"/"否" included, as the text typed.
  static ScriptedAnswer word(std::string text) { return {Kind::Word, 0, std::move(text)}; }
};

// Prompts answered by a script, for tests and unattended runs. Every box is
// written to the transcript. When the script has run out, a message box
// answers its default button and an input box Cancel, and the transcript
// marks the answer as defaulted. An answer the box cannot give (Cancel to a
// Yes/No box, Yes to an OK-only box, a text to a message box) raises
// std::invalid_argument: a script that does not fit its boxes is wrong.
class ScriptedPrompts : public Prompts {
 public:
  explicit ScriptedPrompts(std::vector<ScriptedAnswer> answers = {});

  void add(ScriptedAnswer answer) { answers_.push_back(std::move(answer)); }
  std::size_t answersLeft() const { return answers_.size(); }
  const std::vector<PromptRecord>& transcript() const { return transcript_; }

  int MsgBox(const std::string& prompt, int flags, const std::optional<std::string>& title) override;
  std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) override;

 private:
  std::optional<ScriptedAnswer> nextAnswer();

  std::deque<ScriptedAnswer> answers_;
  std::vector<PromptRecord> transcript_;
};

}  // namespace tallowin::host
