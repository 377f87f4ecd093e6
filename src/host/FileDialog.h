#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace tallowin::host {

// The dialog that asks for a file to open. It returns the file's full path,
// or nothing when the teacher cancels; the caller then keeps the path it had.
// `filter` is the add-in's filter text ("Excel 文件 (*.xls), *.xls"), passed
// to the dialog as it is.
class FileDialog {
 public:
  virtual ~FileDialog() = default;
  virtual std::optional<std::string> openFile(const std::string& title, const std::string& filter) = 0;
};

// A dialog that is always cancelled: for runs with nobody to ask.
class NullFileDialog : public FileDialog {
 public:
  std::optional<std::string> openFile(const std::string&, const std::string&) override { return std::nullopt; }
};

// A dialog answered by a script: each request takes the next answer, a path
// or a cancel (nothing); when the script has run out it cancels. A relative
// path is taken from the current folder, as the dialog starts there, and
// returned in full. Every request is recorded.
class ScriptedFileDialog : public FileDialog {
 public:
  struct Request {
    std::string title;
    std::string filter;
    std::optional<std::string> answer;  // the full path returned, or nothing for a cancel
    bool defaulted = false;             // the script had run out
  };

  explicit ScriptedFileDialog(std::vector<std::optional<std::string>> answers = {})
      : answers_(answers.begin(), answers.end()) {}

  void add(std::optional<std::string> answer) { answers_.push_back(std::move(answer)); }
  std::size_t answersLeft() const { return answers_.size(); }
  const std::vector<Request>& requests() const { return requests_; }

  // Raises std::invalid_argument for an empty path in the script.
  std::optional<std::string> openFile(const std::string& title, const std::string& filter) override;

 private:
  std::deque<std::optional<std::string>> answers_;
  std::vector<Request> requests_;
};

}  // namespace tallowin::host
