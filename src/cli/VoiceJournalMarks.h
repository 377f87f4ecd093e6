#pragma once

#include <string>
#include <vector>

#include "entry/frmSpeakNum.h"
#include "files/VoiceJournal.h"

namespace tallowin::cli {

// A mark the keyboard just wrote, as the journal keeps it: stamped with the
// local time.
files::VoiceJournalEntry journalEntryNow(const entry::TypedMark& mark);

// The title of the voice keyboard's questions and notes.
inline constexpr const char* kVoiceKeyboardTitle = "语音键盘";

// The question put when a workbook's journal holds marks an earlier session
// typed but never saved (it was killed, or the machine went down): who they
// are, and whether to write them into the workbook now. The same words in
// the command line and in the window.
std::string leftMarksQuestion(const files::VoiceJournalContents& left);

// Marks of a journal written again through the voice keyboard `form`
// (entry::reapplyMarks), split by what became of them.
struct ReappliedEntries {
  std::vector<files::VoiceJournalEntry> written;     // with the rows the students were found in
  std::vector<files::VoiceJournalEntry> notWritten;  // to stay in the journal
  std::string report;  // "已补录 …" and the marks not written with why; empty when there were none
};
ReappliedEntries reapplyEntries(entry::frmSpeakNum& form, const std::vector<files::VoiceJournalEntry>& entries);

// "张三（第 3 行，期中：85）"
std::string describedMark(const files::VoiceJournalEntry& entry);
// The note on lines of a journal that could not be read; empty when none.
std::string skippedLinesNote(int unreadableLines);

}  // namespace tallowin::cli
