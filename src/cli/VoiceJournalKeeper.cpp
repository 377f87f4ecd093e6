#include "cli/VoiceJournalKeeper.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <utility>

#include "cli/TerminalText.h"
#include "cli/VoiceJournalMarks.h"
#include "files/FileError.h"
#include "workbook/Macros.h"

namespace tallowin::cli {
namespace {

// Two marks for the same student in the same test: the later one stands.
bool sameStudentAndTest(const files::VoiceJournalEntry& a, const files::VoiceJournalEntry& b) {
  return a.sheet == b.sheet && a.column == b.column && a.test == b.test && a.name == b.name;
}

}  // namespace

entry::frmSpeakNum& openVoiceKeyboard(Session& session, host::Workbook& book) {
  workbook::runMacro(book, "SpeakNum_Click");
  auto* form = dynamic_cast<entry::frmSpeakNum*>(session.app().forms().find(entry::frmSpeakNum::kName));
  if (!form) throw host::Error(host::kRefused, "语音键盘没有打开");
  return *form;
}

VoiceJournalKeeper::VoiceJournalKeeper(Session& session, std::string workbookPath, std::ostream& out)
    : session_(session),
      workbookPath_(std::move(workbookPath)),
      out_(out),
      journal_(files::voiceJournalPathFor(workbookPath_)) {}

std::string VoiceJournalKeeper::shownJournalPath() const {
  std::error_code ignored;
  const std::filesystem::path absolute = std::filesystem::absolute(journal_.path(), ignored);
  return (absolute.empty() ? std::filesystem::path(journal_.path()) : absolute).lexically_normal().string();
}

void VoiceJournalKeeper::offerLeftMarks(host::Workbook& book) {
  const std::optional<files::VoiceJournalContents> left = files::readVoiceJournal(journal_.path());
  if (!left) return;
  const std::vector<files::VoiceJournalEntry>& entries = left->entries;
  if (entries.empty()) {
    if (left->unreadableLines > 0)
      out_ << "语音键盘记录“" << shownJournalPath() << "”中没有完整的成绩。\n"
           << skippedLinesNote(left->unreadableLines);
    return;
  }
  const std::string question = leftMarksQuestion(*left);
  if (session_.prompts().MsgBox(question, host::vbYesNo + host::vbQuestion, std::string(kVoiceKeyboardTitle)) !=
      host::vbYes) {
    carried_ = entries;
    out_ << "这次不补录；这些成绩仍保留在记录文件“" << shownJournalPath() << "”中。\n";
    return;
  }
  reapply(book, entries);
}

void VoiceJournalKeeper::watch(entry::frmSpeakNum& form) {
  form.onMarkWritten = [this](const entry::TypedMark& mark) { record(mark); };
}

std::optional<std::string> VoiceJournalKeeper::takeWarning() { return std::exchange(warning_, std::nullopt); }

// A mark that cannot be journaled is still in the workbook and is saved
// with it at the end: the teacher is told once, and typing goes on.
void VoiceJournalKeeper::record(const entry::TypedMark& mark) {
  files::VoiceJournalEntry entry = journalEntryNow(mark);
  std::erase_if(carried_, [&](const files::VoiceJournalEntry& kept) { return sameStudentAndTest(kept, entry); });
  inWorkbook_.push_back(entry);
  try {
    journal_.append(entry);
    journalFailing_ = false;
  } catch (const files::FileError& error) {
    if (!journalFailing_) warning_ = std::string(error.what()) + "。成绩已写入工作簿，关闭时会一并保存。";
    journalFailing_ = true;
  }
}

void VoiceJournalKeeper::reapply(host::Workbook& book, const std::vector<files::VoiceJournalEntry>& entries) {
  entry::frmSpeakNum& form = openVoiceKeyboard(session_, book);
  ReappliedEntries outcome = reapplyEntries(form, entries);
  session_.app().forms().closeByFrame(form);
  inWorkbook_.insert(inWorkbook_.end(), outcome.written.begin(), outcome.written.end());
  carried_.insert(carried_.end(), outcome.notWritten.begin(), outcome.notWritten.end());
  out_ << outcome.report;
}

void VoiceJournalKeeper::saveAndClose(host::Workbook& book) {
  try {
    session_.save(book);
  } catch (const files::FileError& refused) {
    if (inWorkbook_.empty()) throw;  // nothing of this session's to keep
    session_.close(book, false);     // its marks are in the journal
    saveAfresh(refused.what());
    return;
  }
  settleJournal();
  session_.close(book, false);
}

// The file on disk is what counts now (another program may have changed
// it): the session's marks go into it, and nothing of the other program's
// is overwritten but the cells of those marks.
void VoiceJournalKeeper::saveAfresh(const std::string& refusal) {
  out_ << "保存没有成功：" << refusal << "\n为了不丢失这次输入的 " << inWorkbook_.size()
       << " 个成绩，重新读取磁盘上的工作簿，把它们补录进去后再保存。\n";
  try {
    host::Workbook& fresh = session_.open(workbookPath_, true);
    const std::vector<files::VoiceJournalEntry> marks = std::exchange(inWorkbook_, {});
    reapply(fresh, marks);
    session_.save(fresh);
    settleJournal();
    session_.close(fresh, false);
  } catch (...) {
    out_ << "这次输入的成绩都记在“" << shownJournalPath() << "”中，下次打开语音键盘时可以补录。\n";
    throw;
  }
}

void VoiceJournalKeeper::settleJournal() {
  journal_.close();
  inWorkbook_.clear();
  try {
    files::replaceVoiceJournal(journal_.path(), carried_);
  } catch (const files::FileError& error) {
    out_ << error.what() << "（工作簿已保存）\n";
    return;
  }
  if (!carried_.empty())
    out_ << "有 " << carried_.size() << " 个成绩没有补录进工作簿，保留在记录文件“" << shownJournalPath()
         << "”中，下次打开语音键盘时会再询问。\n";
}

}  // namespace tallowin::cli
