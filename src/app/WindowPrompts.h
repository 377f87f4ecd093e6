#pragma once

#include <deque>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "cli/CliPrompts.h"
#include "host/PromptBox.h"
#include "host/Prompts.h"

namespace tallowin::app {

// The host's boxes as the window's dialogs: a message box with the buttons,
// icon, default button and title the flags give, its buttons labelled in
// Chinese; a box that cannot be closed without an answer (Yes/No) ignores
// Esc and its close button. An input box shows its default text.
//
// While a replay runs, every box is answered by pressing its buttons with
// real events: a box with only an OK button answers itself, any other box
// takes the next queued answer (ok, cancel, yes, no, close, or an input
// box's text); with none left the box is closed and UnansweredPrompt
// raised, and an answer the box cannot give raises BadAnswer. Every box
// is kept for the transcript, in the command line's form.
class WindowPrompts : public host::Prompts {
 public:
  void setParentWindow(QWidget* window) { parent_ = window; }
  void setReplaying(bool replaying) { replaying_ = replaying; }
  bool replaying() const { return replaying_; }
  void queueAnswer(std::string answer) { answers_.push_back(std::move(answer)); }
  std::size_t answersLeft() const { return answers_.size(); }
  // The next queued answer, for a dialog of the window's own (a file
  // chooser) that a replay answers from the same queue.
  std::optional<std::string> takeAnswer() { return nextAnswer(); }
  const std::vector<cli::BoxRecord>& transcript() const { return transcript_; }

  int MsgBox(const std::string& prompt, int flags, const std::optional<std::string>& title) override;
  std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) override;

 private:
  std::optional<std::string> nextAnswer();

  QPointer<QWidget> parent_;
  bool replaying_ = false;
  std::deque<std::string> answers_;
  std::vector<cli::BoxRecord> transcript_;
};

}  // namespace tallowin::app
