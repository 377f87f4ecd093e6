#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace tallowin::files {

// Who holds a workbook open, as one line in its lock file. The line is the
// one LibreOffice writes, five fields, each with ',', ';' and '\' escaped by
// a backslash, the last ended by ';' (no line break):
//
//   AUTHOR,USER,HOST,DATE,PROGRAM;    ",root,vm,26.12.2026 06:14,file:///home/root/.config/libreoffice/4;"
//
// AUTHOR is the name given in LibreOffice's user data (often empty), USER
// the system's user name, HOST the computer's name, DATE the local time of
// opening as "DD.MM.YYYY HH:MM", PROGRAM LibreOffice's profile folder as a
// URL. Ours says "tallowin:pid=N" there: our process, so that a lock left
// by a command that died can be told from one of a command that runs.
struct LockEntry {
  std::string author;
  std::string user;
  std::string host;
  std::string date;
  std::string program;

  // The process id when the entry is one of ours.
  std::optional<long> tallowinProcess() const;
  // The name to tell the teacher: the author, or else the user.
  const std::string& who() const { return author.empty() ? user : author; }
};

std::string formatLockEntry(const LockEntry& entry);
// nullopt for text that is not a whole entry (an empty file that is being
// written, or another program's file).
std::optional<LockEntry> parseLockEntry(std::string_view text);

// Who holds the lock, for a message: "另一个 Tallowin 命令，使用者 root，电脑 vm，
// 26.12.2026 06:14 起".
std::string describeHolder(const LockEntry& entry);

// "DD.MM.YYYY HH:MM" in local time, as LibreOffice dates its entries.
std::string lockDate(std::time_t when);
// What PROGRAM says in our entries.
std::string tallowinProgram(long processId);

}  // namespace tallowin::files
