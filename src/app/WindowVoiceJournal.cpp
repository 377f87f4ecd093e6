#include "app/WindowVoiceJournal.h"

#include <cstdint>
#include <functional>
#include <utility>

#include "cli/VoiceJournalMarks.h"
#include "files/FileError.h"
#include "host/Prompts.h"
#include "host/Workbook.h"

namespace tallowin::app {
namespace {

// What the reapplying changes on the keyboard, put back afterwards so the
// teacher finds it as it opened: options, student, test column and boxes.
// The name box is set directly: its Change would read the name aloud.
class KeyboardState {
 public:
  explicit KeyboardState(entry::frmSpeakNum& form)
      : form_(form),
        twoDigits_(form.chk2Digit.Value),
        readKeys_(form.chkReadNum.Value),
        readNames_(form.chkReadName.Value),
        row_(form.CurRow),
        column_(form.MarkCol),
        name_(form.txtName.Text),
        mark_(form.txtMark.Text),
        status_(form.lblStatus),
        onMarkWritten_(std::exchange(form.onMarkWritten, nullptr)) {}
  ~KeyboardState() {
    form_.CurRow = row_;
    form_.MarkCol = column_;
    form_.txtName.Text = name_;
    form_.txtMark.Text = mark_;
    form_.lblStatus = status_;
    form_.chk2Digit.Value = twoDigits_;
    form_.chkReadNum.Value = readKeys_;
    form_.chkReadName.Value = readNames_;
    form_.onMarkWritten = std::move(onMarkWritten_);
  }
  KeyboardState(const KeyboardState&) = delete;
  KeyboardState& operator=(const KeyboardState&) = delete;

 private:
  entry::frmSpeakNum& form_;
  bool twoDigits_, readKeys_, readNames_;
  int row_;
  std::int16_t column_;
  std::string name_, mark_;
  entry::FormLabel status_;
  std::function<void(const entry::TypedMark&)> onMarkWritten_;
};

}  // namespace

void WindowVoiceJournal::adopt(const std::string& path) {
  if (path == path_) return;
  path_ = path;
  offered_ = false;
  typed_.clear();
  const auto left = files::readVoiceJournal(path_);
  left_ = left ? left->entries : std::vector<files::VoiceJournalEntry>{};
}

std::string WindowVoiceJournal::offerLeftMarks(const std::string& workbookPath, entry::frmSpeakNum& form,
                                               host::Prompts& prompts) {
  try {
    adopt(files::voiceJournalPathFor(workbookPath));
  } catch (const files::FileError&) {
    return {};  // a journal that cannot be read is left to the command line, which says why
  }
  if (std::exchange(offered_, true) || left_.empty()) return {};
  const std::string question = cli::leftMarksQuestion({left_, 0});
  if (prompts.MsgBox(question, host::vbYesNo + host::vbQuestion, std::string(cli::kVoiceKeyboardTitle)) != host::vbYes)
    return {};
  cli::ReappliedEntries outcome;
  {
    const KeyboardState keep(form);
    outcome = cli::reapplyEntries(form, left_);
  }
  // Written: in the workbook now, out of the journal once it is saved.
  typed_.insert(typed_.end(), outcome.written.begin(), outcome.written.end());
  left_ = std::move(outcome.notWritten);
  return outcome.report;
}

bool WindowVoiceJournal::record(const std::string& workbookPath, const entry::TypedMark& mark) {
  const std::string path = files::voiceJournalPathFor(workbookPath);
  try {
    adopt(path);
    const files::VoiceJournalEntry entry = cli::journalEntryNow(mark);
    typed_.push_back(entry);
    files::VoiceJournalWriter(path_).append(entry);
    return true;
  } catch (const files::FileError&) {
    return false;
  }
}

void WindowVoiceJournal::settle(const host::Workbook* book) {
  if (typed_.empty() || !book || !book->Saved()) return;
  if (files::voiceJournalPathFor(book->path()) != path_) return;
  try {
    files::replaceVoiceJournal(path_, left_);
    typed_.clear();
  } catch (const files::FileError&) {
    // Kept as it is: the next save tries again, and nothing is lost.
  }
}

}  // namespace tallowin::app
