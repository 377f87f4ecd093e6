#include "cli/VoiceJournalMarks.h"

#include <ctime>

#include "cli/TerminalText.h"
#include "entry/VoiceReapply.h"

namespace tallowin::cli {
namespace {

// The marks a question names one by one; the others are counted.
constexpr std::size_t kMarksNamed = 10;

entry::TypedMark markOf(const files::VoiceJournalEntry& entry) {
  return {entry.sheet, entry.row, entry.column, entry.test, entry.name, entry.typed};
}

std::string typedText(const files::VoiceJournalEntry& entry) {
  return entry.typed.empty() ? "（空）" : printable(entry.typed);
}

}  // namespace

files::VoiceJournalEntry journalEntryNow(const entry::TypedMark& mark) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char time[32] = {};
  std::strftime(time, sizeof time, "%Y-%m-%d %H:%M:%S", &local);
  return {time, mark.sheet, mark.row, mark.column, mark.test, mark.name, mark.typed};
}

std::string describedMark(const files::VoiceJournalEntry& entry) {
  return printable(entry.name) + "（第 " + std::to_string(entry.row) + " 行，" + printable(entry.test) + "：" +
         typedText(entry) + "）";
}

std::string skippedLinesNote(int unreadableLines) {
  return unreadableLines > 0 ? "记录中另有 " + std::to_string(unreadableLines) + " 行不完整，已略过。\n" : "";
}

std::string leftMarksQuestion(const files::VoiceJournalContents& left) {
  const std::vector<files::VoiceJournalEntry>& entries = left.entries;
  std::string prompt = "上次用语音键盘输入的 " + std::to_string(entries.size()) +
                       " 个成绩还没有保存进工作簿（最后一个输入于 " +
                       (entries.empty() ? std::string() : printable(entries.back().time)) + "）：\n";
  for (std::size_t i = 0; i < entries.size() && i < kMarksNamed; ++i)
    prompt += (i == 0 ? "" : "、") + printable(entries[i].name) + " " + typedText(entries[i]);
  if (entries.size() > kMarksNamed) prompt += " 等";
  return prompt + "\n" + skippedLinesNote(left.unreadableLines) +
         "要现在把它们补录进工作簿吗？选“否”则这次不补录，它们仍保留在记录文件中，下次再问。";
}

ReappliedEntries reapplyEntries(entry::frmSpeakNum& form, const std::vector<files::VoiceJournalEntry>& entries) {
  std::vector<entry::TypedMark> marks;
  for (const files::VoiceJournalEntry& entry : entries) marks.push_back(markOf(entry));
  const std::vector<entry::ReappliedMark> outcomes = entry::reapplyMarks(form, marks);

  ReappliedEntries result;
  std::string notWritten;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (outcomes[i].written()) {
      files::VoiceJournalEntry applied = entries[i];
      applied.row = outcomes[i].mark.row;
      result.written.push_back(std::move(applied));
    } else {
      result.notWritten.push_back(entries[i]);
      notWritten += "  " + describedMark(entries[i]) + "：" + outcomes[i].reason + "\n";
    }
  }
  if (!result.written.empty()) result.report += "已补录 " + std::to_string(result.written.size()) + " 个成绩。\n";
  if (!notWritten.empty()) result.report += "以下成绩没有补录：\n" + notWritten;
  return result;
}

}  // namespace tallowin::cli
