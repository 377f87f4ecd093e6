#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/Session.h"
#include "entry/VoiceReapply.h"
#include "entry/frmSpeakNum.h"
#include "files/VoiceJournal.h"

namespace tallowin::cli {

// Opens the voice keyboard on `book` as its menu entry does; the dialog's model.
entry::frmSpeakNum& openVoiceKeyboard(Session& session, host::Workbook& book);

// Keeps the marks of one voice-keyboard session from being lost until the
// workbook is saved with them: each mark written is added to the workbook's
// journal (files/VoiceJournal.h) at once; a save refused at the end (the
// file changed on disk meanwhile) is met by reading the file afresh, writing
// the session's marks into it through the keyboard again and saving that;
// and a journal left by a session that was killed is offered at the start
// of the next. Once a save holds the marks, the journal keeps only the marks
// that could not be written (or that the teacher chose to leave for later),
// and is removed when there are none.
class VoiceJournalKeeper {
 public:
  VoiceJournalKeeper(Session& session, std::string workbookPath, std::ostream& out);

  // Before the keyboard opens: the marks of a journal an earlier session
  // left are offered through the session's prompts and, when the teacher
  // agrees, written into `book`; otherwise they are kept for the next time.
  // Raises UnansweredPrompt when nobody answers.
  void offerLeftMarks(host::Workbook& book);

  // Journals each mark the keyboard writes from now on.
  void watch(entry::frmSpeakNum& form);
  // What the teacher should hear about the journal since the last call:
  // that it could not be written (the marks are still saved at the end).
  std::optional<std::string> takeWarning();

  // Saves `book` and closes it, as described above. Raises files::FileError
  // (after saying where the marks are kept) when no save succeeds.
  void saveAndClose(host::Workbook& book);

 private:
  void record(const entry::TypedMark& mark);
  // Writes `entries` into `book` through a keyboard of its own; those not
  // written are reported and carried to the journal kept after the save.
  void reapply(host::Workbook& book, const std::vector<files::VoiceJournalEntry>& entries);
  void saveAfresh(const std::string& refusal);
  // After a save that holds inWorkbook_: the journal keeps only carried_.
  void settleJournal();
  std::string shownJournalPath() const;

  Session& session_;
  std::string workbookPath_;
  std::ostream& out_;
  files::VoiceJournalWriter journal_;
  std::vector<files::VoiceJournalEntry> inWorkbook_;  // written into the open workbook this session
  std::vector<files::VoiceJournalEntry> carried_;     // kept in the journal after the save
  bool journalFailing_ = false;
  std::optional<std::string> warning_;
};

}  // namespace tallowin::cli
