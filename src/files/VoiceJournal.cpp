#include "files/VoiceJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>

#include "engine/Grid.h"
#include "files/FileError.h"
#include "files/FileErrorReason.h"

namespace tallowin::files {
namespace {

constexpr std::string_view kHeading =
    "# Tallowin 语音键盘记录：每行一个已输入但还没有保存进工作簿的成绩"
    "（时间、工作表、单元格、考试、姓名、输入的成绩，以制表符分隔）。工作簿保存后自动删除。\n";
constexpr std::size_t kFieldCount = 6;
// Far beyond a term of marks typed without one save (997 students, dozens of tests).
constexpr std::size_t kMaxJournalBytes = std::size_t{64} << 20U;

[[noreturn]] void fail(std::string_view what, const std::string& path, const std::error_code& error,
                       FileAccess access = FileAccess::Writing) {
  throw FileError(std::string(what) + "语音键盘记录“" + fileNameOf(path) + "”：" + reasonFor(error, access));
}

void appendEscaped(std::string& line, std::string_view field) {
  for (const char c : field) {
    switch (c) {
      case '\\': line += "\\\\"; break;
      case '\t': line += "\\t"; break;
      case '\n': line += "\\n"; break;
      case '\r': line += "\\r"; break;
      default: line += c;
    }
  }
}

std::optional<std::string> unescaped(std::string_view field) {
  std::string text;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      text += field[i];
      continue;
    }
    if (++i == field.size()) return std::nullopt;
    switch (field[i]) {
      case '\\': text += '\\'; break;
      case 't': text += '\t'; break;
      case 'n': text += '\n'; break;
      case 'r': text += '\r'; break;
      default: return std::nullopt;
    }
  }
  return text;
}

// "C3" as its row and column; false for anything else ("C0", "3C", "C3x").
bool readCell(std::string_view cell, int& row, int& column) {
  std::size_t letters = 0;
  while (letters < cell.size() && cell[letters] >= 'A' && cell[letters] <= 'Z') ++letters;
  const std::optional<std::int32_t> col = engine::columnNumber(cell.substr(0, letters));
  const std::string_view digits = cell.substr(letters);
  if (!col || digits.empty() || digits.front() == '0') return false;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), row);
  if (error != std::errc() || end != digits.data() + digits.size() || !engine::isValidRow(row)) return false;
  column = *col;
  return true;
}

std::optional<VoiceJournalEntry> parseLine(std::string_view line) {
  std::vector<std::string> fields;
  for (;;) {
    const std::size_t tab = line.find('\t');
    std::optional<std::string> field = unescaped(line.substr(0, tab));
    if (!field) return std::nullopt;
    fields.push_back(std::move(*field));
    if (tab == std::string_view::npos) break;
    line.remove_prefix(tab + 1);
  }
  if (fields.size() != kFieldCount) return std::nullopt;
  VoiceJournalEntry entry{fields[0], fields[1], 0, 0, fields[3], fields[4], fields[5]};
  if (!readCell(fields[2], entry.row, entry.column) || entry.sheet.empty() || entry.name.empty()) return std::nullopt;
  return entry;
}

// Writes and flushes `bytes` into an open file; the error of the first step that failed.
std::error_code writeDurably(FileSystem& fs, int file, std::string_view bytes) {
  if (std::error_code error = fs.write(file, bytes)) return error;
  return fs.sync(file);
}

}  // namespace

std::string voiceJournalPathFor(const std::string& workbookPath) {
  const std::filesystem::path path(workbookPath);
  return (path.parent_path() / (".~tallowin-voice." + path.filename().string() + ".journal")).string();
}

std::string voiceJournalLine(const VoiceJournalEntry& entry) {
  std::string line;
  appendEscaped(line, entry.time);
  line += '\t';
  appendEscaped(line, entry.sheet);
  line += '\t';
  line += engine::columnName(entry.column) + std::to_string(entry.row);
  for (const std::string* field : {&entry.test, &entry.name, &entry.typed}) {
    line += '\t';
    appendEscaped(line, *field);
  }
  return line + '\n';
}

VoiceJournalContents parseVoiceJournal(std::string_view text) {
  VoiceJournalContents contents;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {  // torn: its line feed never reached the disk
      ++contents.unreadableLines;
      break;
    }
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // saved again by a text editor
    if (line.empty() || line.front() == '#') continue;
    if (std::optional<VoiceJournalEntry> entry = parseLine(line))
      contents.entries.push_back(std::move(*entry));
    else
      ++contents.unreadableLines;
  }
  return contents;
}

std::optional<VoiceJournalContents> readVoiceJournal(const std::string& path, const std::shared_ptr<FileSystem>& fs) {
  std::string bytes;
  FileIdentity ignored;
  if (const std::error_code error = fs->readFile(path, kMaxJournalBytes, bytes, ignored)) {
    if (error == std::errc::no_such_file_or_directory) return std::nullopt;
    fail("无法读取", path, error, FileAccess::Reading);
  }
  return parseVoiceJournal(bytes);
}

void replaceVoiceJournal(const std::string& path, const std::vector<VoiceJournalEntry>& entries,
                         const std::shared_ptr<FileSystem>& fs) {
  if (entries.empty()) {
    const std::error_code error = fs->remove(path);
    if (error == std::errc::no_such_file_or_directory) return;
    if (error) fail("无法删除", path, error);
  } else {
    std::string bytes(kHeading);
    for (const VoiceJournalEntry& entry : entries) bytes += voiceJournalLine(entry);
    // One journal per workbook, so one fixed name for its next version; a
    // leftover of a crash is replaced.
    const std::string fresh = path + ".new";
    (void)fs->remove(fresh);
    int file = -1;
    if (const std::error_code error = fs->createNew(fresh, 0666U, file)) fail("无法写入", path, error);
    const std::error_code written = writeDurably(*fs, file, bytes);
    const std::error_code closed = fs->close(file);
    std::error_code error = written ? written : closed;
    if (!error) error = fs->rename(fresh, path);
    if (error) {
      (void)fs->remove(fresh);
      fail("无法写入", path, error);
    }
  }
  if (const std::error_code error = fs->syncFolder(folderOf(path))) fail("无法写入", path, error);
}

void VoiceJournalWriter::open() {
  FileSystem& fs = *fs_;
  const int file = ::open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (file < 0) fail("无法写入", path_, {errno, std::generic_category()});
  // A new file starts with its heading, and its name is made durable; a file
  // whose last line was torn gets that line ended, so the torn part stays a
  // line of its own and the next mark reads whole.
  struct stat st {};
  std::error_code error;
  if (::fstat(file, &st) != 0) {
    error = {errno, std::generic_category()};
  } else if (st.st_size == 0) {
    error = writeDurably(fs, file, kHeading);
    if (!error) error = fs.syncFolder(folderOf(path_));
  } else {
    char last = 0;
    if (::pread(file, &last, 1, st.st_size - 1) != 1)
      error = {errno != 0 ? errno : EIO, std::generic_category()};
    else if (last != '\n')
      error = writeDurably(fs, file, "\n");
  }
  if (error) {
    ::close(file);
    fail("无法写入", path_, error);
  }
  file_ = file;
}

void VoiceJournalWriter::append(const VoiceJournalEntry& entry) {
  if (file_ < 0) open();
  if (const std::error_code error = writeDurably(*fs_, file_, voiceJournalLine(entry))) {
    close();  // the next append starts again, ending what this one may have torn
    fail("无法写入", path_, error);
  }
}

void VoiceJournalWriter::close() {
  if (file_ >= 0) ::close(file_);
  file_ = -1;
}

}  // namespace tallowin::files
