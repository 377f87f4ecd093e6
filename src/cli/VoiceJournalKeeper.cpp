#include "cli/VoiceJournalKeeper.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <utility>

#include "cli/TerminalText.h"
#include "files/FileError.h"
#include "workbook/Macros.h"

namespace tallowin::cli {
namespace {

constexpr const char* kTitle = "语音键盘";
// The marks a prompt names one by one; the others are counted.
constexpr std::size_t kMarksNamed = 10;

std::string localTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

entry::TypedMark markOf(const files::VoiceJournalEntry& entry) {
  return {entry.sheet, entry.row, entry.column, entry.test, entry.name, entry.typed};
}

files::VoiceJournalEntry entryOf(const entry::TypedMark& mark, std::string time) {
  return {std::move(time), mark.sheet, mark.row, mark.column, mark.test, mark.name, mark.typed};
}

std::string typedText(const files::VoiceJournalEntry& entry) {
  return entry.typed.empty() ? "（空）" : printable(entry.typed);
}

// "张三（第 3 行，期中：85）"
std::string described(const files::VoiceJournalEntry& entry) {
  return printable(entry.name) + "（第 " + std::to_string(entry.row) + " 行，" + printable(entry.test) + "：" +
         typedText(entry) + "）";
}

std::string skippedNote(int unreadableLines) {
  return unreadableLines > 0 ? "记录中另有 " + std::to_string(unreadableLines) + " 行不完整，已略过。\n" : "";
}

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
      out_ << "语音键盘记录“" << shownJournalPath() << "”中没有完整的成绩。\n" << skippedNote(left->unreadableLines);
    return;
  }
  std::string prompt = "上次用语音键盘输入的 " + std::to_string(entries.size()) +
                       " 个成绩还没有保存进工作簿（最后一个输入于 " + printable(entries.back().time) + "）：\n";
  for (std::size_t i = 0; i < entries.size() && i < kMarksNamed; ++i)
    prompt += (i == 0 ? "" : "、") + printable(entries[i].name) + " " + typedText(entries[i]);
  if (entries.size() > kMarksNamed) prompt += " 等";
  prompt += "\n" + skippedNote(left->unreadableLines) +
            "要现在把它们补录进工作簿吗？选“否”则这次不补录，它们仍保留在记录文件中，下次再问。";
  if (session_.prompts().MsgBox(prompt, host::vbYesNo + host::vbQuestion, std::string(kTitle)) != host::vbYes) {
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
  files::VoiceJournalEntry entry = entryOf(mark, localTimeNow());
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
  std::vector<entry::TypedMark> marks;
  for (const files::VoiceJournalEntry& entry : entries) marks.push_back(markOf(entry));
  const std::vector<entry::ReappliedMark> outcomes = entry::reapplyMarks(form, marks);
  session_.app().forms().closeByFrame(form);

  std::string notWritten;
  std::size_t written = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (outcomes[i].written()) {
      files::VoiceJournalEntry applied = entries[i];
      applied.row = outcomes[i].mark.row;
      inWorkbook_.push_back(std::move(applied));
      ++written;
    } else {
      carried_.push_back(entries[i]);
      notWritten += "  " + described(entries[i]) + "：" + outcomes[i].reason + "\n";
    }
  }
  if (written > 0) out_ << "已补录 " << written << " 个成绩。\n";
  if (!notWritten.empty()) out_ << "以下成绩没有补录：\n" << notWritten;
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
