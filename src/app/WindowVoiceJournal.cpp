#include "app/WindowVoiceJournal.h"

#include <ctime>

#include "files/FileError.h"
#include "host/Workbook.h"

namespace tallowin::app {
namespace {

std::string localTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

}  // namespace

bool WindowVoiceJournal::record(const std::string& workbookPath, const entry::TypedMark& mark) {
  const std::string path = files::voiceJournalPathFor(workbookPath);
  try {
    if (path != path_) {
      path_ = path;
      typed_.clear();
      const auto left = files::readVoiceJournal(path_);
      left_ = left ? left->entries : std::vector<files::VoiceJournalEntry>{};
    }
    files::VoiceJournalEntry entry{localTimeNow(), mark.sheet, mark.row, mark.column, mark.test, mark.name, mark.typed};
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
