#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/SafeSave.h"

// The voice keyboard's journal: a hidden text file beside the workbook that
// holds every mark the keyboard has written since the workbook was last
// saved, so that no typed mark is lost when the save at the end is refused
// or the session is killed. Each mark is added and flushed to the disk as it
// is committed; once a save holds them, the file keeps only the marks that
// could not be written, and goes when there are none.
//
// The file is UTF-8 text, one mark a line, its fields separated by tabs:
//
//   time                 sheet   cell  test  name  typed
//   2024-05-06 09:15:02  试卷分  C3    期中  张三  85
//
// (the local time it was typed, the sheet and cell it was written to, the
// name of the test of that column, the student's name in that row, and the
// mark as typed, before it was read as a number). A backslash, tab, line
// feed or carriage return inside a field is written "\\", "\t", "\n", "\r".
// Lines starting with "#" are comments; the file starts with one that says
// what it is. A line counts only once its line feed is written: a last line
// without one was torn by a crash and is passed over, as is any line that
// does not read as the six fields.
namespace tallowin::files {

struct VoiceJournalEntry {
  std::string time;  // "2024-05-06 09:15:02"
  std::string sheet;
  int row = 0;
  int column = 0;
  std::string test;
  std::string name;
  std::string typed;
  bool operator==(const VoiceJournalEntry&) const = default;
};

struct VoiceJournalContents {
  std::vector<VoiceJournalEntry> entries;  // in the order they were typed
  int unreadableLines = 0;                 // torn or damaged lines passed over
};

// ".~tallowin-voice.班级.xlsx.journal" beside "班级.xlsx": hidden, and named
// after the whole file name so that 班级.xlsx and 班级.xlsm keep apart.
std::string voiceJournalPathFor(const std::string& workbookPath);

// One entry as its line, ending with the line feed.
std::string voiceJournalLine(const VoiceJournalEntry& entry);
VoiceJournalContents parseVoiceJournal(std::string_view text);

// The journal at `path`; nullopt when there is none. Throws FileError when
// it cannot be read.
std::optional<VoiceJournalContents> readVoiceJournal(const std::string& path,
                                                     const std::shared_ptr<FileSystem>& fs = systemFileSystem());

// Makes `entries` the whole journal: a new file, flushed, renamed over the
// old one; with no entries the journal is removed. Throws FileError.
void replaceVoiceJournal(const std::string& path, const std::vector<VoiceJournalEntry>& entries,
                         const std::shared_ptr<FileSystem>& fs = systemFileSystem());

// Adds entries to the journal at `path`, which is created (with its heading)
// at the first one. Each append is on the disk when it returns. (The file
// is opened by the system itself, for appending; the writes and flushes go
// through `fs`.)
class VoiceJournalWriter {
 public:
  explicit VoiceJournalWriter(std::string path, std::shared_ptr<FileSystem> fs = systemFileSystem())
      : path_(std::move(path)), fs_(std::move(fs)) {}
  ~VoiceJournalWriter() { close(); }
  VoiceJournalWriter(const VoiceJournalWriter&) = delete;
  VoiceJournalWriter& operator=(const VoiceJournalWriter&) = delete;

  // Throws FileError when the line cannot be written or flushed.
  void append(const VoiceJournalEntry& entry);
  // Lets go of the file; a later append opens it again.
  void close();
  const std::string& path() const { return path_; }

 private:
  void open();

  std::string path_;
  std::shared_ptr<FileSystem> fs_;
  int file_ = -1;
};

}  // namespace tallowin::files
