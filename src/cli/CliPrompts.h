#pragma once

#include <deque>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/PromptBox.h"
#include "host/Prompts.h"

namespace tallowin::cli {

// A box that no --answer was left for while nobody sits at the terminal.
class UnansweredPrompt : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An --answer that the box it reached cannot give.
class BadAnswer : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One box as the transcript keeps it.
struct BoxRecord {
  host::BoxKind kind = host::BoxKind::MsgBox;
  std::string prompt;
  std::string title;  // as shown
  int flags = 0;
  std::string defaultText;
  int result = 0;      // a message box's button (1, 2, 6, 7, …)
  std::string answer;  // an input box's text
  // One line of the transcript file.
  std::string json() const;
};

// The prompts of `tallowin run`: every box is shown on the terminal; a box
// with only an OK button answers itself; any other box takes the next
// --answer; with none left, the terminal asks when it is one, else the run
// stops (UnansweredPrompt).
class CliPrompts : public host::Prompts {
 public:
  CliPrompts(std::vector<std::string> answers, std::ostream& out, std::istream& in, bool interactive);
  ~CliPrompts() override;

  int MsgBox(const std::string& prompt, int flags, const std::optional<std::string>& title) override;
  std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) override;

  const std::vector<BoxRecord>& transcript() const { return transcript_; }
  std::size_t answersLeft() const { return answers_.size(); }

 private:
  std::deque<std::string> answers_;
  std::ostream& out_;
  bool interactive_;
  std::unique_ptr<host::Prompts> terminal_;
  std::vector<BoxRecord> transcript_;
};

}  // namespace tallowin::cli
