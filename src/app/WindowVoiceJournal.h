#pragma once

#include <string>
#include <vector>

#include "entry/frmSpeakNum.h"
#include "files/VoiceJournal.h"

namespace tallowin::host {
class Workbook;
}

namespace tallowin::app {

// The voice keyboard's journal in the window (files/VoiceJournal.h): each
// mark the keyboard writes is added to the journal beside the workbook at
// once, so a crash loses none; once the workbook is saved with them, the
// journal keeps only what it held before this window wrote to it (marks a
// killed session left, which the command line offers to write again).
class WindowVoiceJournal {
 public:
  // Records a mark written into the workbook at `workbookPath`; false when
  // the journal could not be written (the mark is still in the workbook).
  bool record(const std::string& workbookPath, const entry::TypedMark& mark);
  // Called after each action: when `book` is saved, the marks recorded for
  // it are held by the file and leave the journal.
  void settle(const host::Workbook* book);

 private:
  std::string path_;                             // the journal's
  std::vector<files::VoiceJournalEntry> left_;   // there before this window's first mark
  std::vector<files::VoiceJournalEntry> typed_;  // written by this window, not yet saved
};

}  // namespace tallowin::app
