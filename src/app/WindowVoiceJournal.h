#pragma once

#include <string>
#include <vector>

#include "entry/frmSpeakNum.h"
#include "files/VoiceJournal.h"

namespace tallowin::host {
class Prompts;
class Workbook;
}  // namespace tallowin::host

namespace tallowin::app {

// The voice keyboard's journal in the window (files/VoiceJournal.h): each
// mark the keyboard writes is added to the journal beside the workbook at
// once, so a crash loses none; once the workbook is saved with them, the
// journal keeps only what it held before this window wrote to it and was
// not written again. Marks a killed session left there are offered when the
// keyboard first opens on the workbook, as the command line offers them.
class WindowVoiceJournal {
 public:
  // When the keyboard `form` opens on the workbook at `workbookPath` for the
  // first time in this window and the journal holds marks left unsaved, the
  // teacher is asked through `prompts` whether to write them in now; if so
  // they are typed through `form`, which is then put back as it was. What
  // to tell the teacher afterwards (the marks written and those not, with
  // why); empty when nothing was written or tried. Raises what the prompts
  // raise when nobody answers.
  std::string offerLeftMarks(const std::string& workbookPath, entry::frmSpeakNum& form, host::Prompts& prompts);
  // Records a mark written into the workbook at `workbookPath`; false when
  // the journal could not be written (the mark is still in the workbook).
  bool record(const std::string& workbookPath, const entry::TypedMark& mark);
  // Called after each action: when `book` is saved, the marks recorded for
  // it are held by the file and leave the journal.
  void settle(const host::Workbook* book);

 private:
  // Starts keeping the journal at `path`, reading what it holds already.
  void adopt(const std::string& path);

  std::string path_;                             // the journal's
  bool offered_ = false;                         // its left marks, in this window
  std::vector<files::VoiceJournalEntry> left_;   // there before this window's first mark
  std::vector<files::VoiceJournalEntry> typed_;  // written by this window, not yet saved
};

}  // namespace tallowin::app
