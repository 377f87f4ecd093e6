#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace tallowin::files {

// What tells a file on disk from the same file changed since: its device
// and inode (a program that saves by writing a new file and renaming it
// gives a new inode), its size and its modification time to the nanosecond.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modifiedSeconds = 0;
  std::int64_t modifiedNanoseconds = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct FileStatus {
  FileIdentity identity;
  unsigned permissions = 0644;  // the mode's permission bits
};

// The file-system steps that reading and safe saving are made of, one call
// each, so that a test can make any one of them fail. Each returns the
// error of the system call, or no error.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // `status` is nullopt (and no error) when there is no such file.
  virtual std::error_code status(const std::string& path, std::optional<FileStatus>& status) = 0;
  // The whole file, refused with file_too_large beyond `limit` bytes; the
  // identity is that of the file the bytes were read from.
  virtual std::error_code readFile(const std::string& path, std::size_t limit, std::string& bytes,
                                   FileIdentity& identity) = 0;
  // Creates a file that must not exist yet (file_exists otherwise), for writing.
  virtual std::error_code createNew(const std::string& path, unsigned permissions, int& file) = 0;
  virtual std::error_code write(int file, std::string_view bytes) = 0;
  virtual std::error_code sync(int file) = 0;
  virtual std::error_code identify(int file, FileIdentity& identity) = 0;
  virtual std::error_code close(int file) = 0;
  // A second name for an existing file (a hard link); fails where the file
  // system has none, as on a FAT-formatted USB stick.
  virtual std::error_code link(const std::string& existing, const std::string& newPath) = 0;
  // Replaces `to` atomically when it exists.
  virtual std::error_code rename(const std::string& from, const std::string& to) = 0;
  virtual std::error_code remove(const std::string& path) = 0;
  // Makes the folder's entries (names created, renamed, removed) durable.
  virtual std::error_code syncFolder(const std::string& folder) = 0;
};

// The operating system's file system (POSIX calls).
std::shared_ptr<FileSystem> systemFileSystem();

// Where the previous version of a saved file is kept: beside it, its name
// with ".bak" added ("班级.xlsx" -> "班级.xlsx.bak"), replaced by each save.
// Adding to the name keeps the backup next to its workbook in a listing and
// keeps another program from opening it as a workbook by mistake.
std::string backupPathFor(const std::string& path);

struct SafeSaveOptions {
  // The identity the file had when it was read; nullopt for a file that was
  // not read (a new file, or one saved under a new name).
  std::optional<FileIdentity> expected;
  // Save over the file even when it changed since it was read.
  bool overwriteChanged = false;
};

struct SafeSaveResult {
  FileIdentity written;    // the saved file's identity, to check the next save against
  std::string backupPath;  // where the previous version is now; empty when there was none
};

// Saves `bytes` as the file at `path` so that at every moment the file is
// either the old version or the new one, never half of either:
//
//  1. the bytes go into a new file of a unique name in the same folder
//     (created exclusively), which is flushed to the disk and closed;
//  2. the old file gets a second name (a hard link, or a flushed copy where
//     the file system has no links), the old backup is set aside under a
//     unique name, and the second name becomes the backup;
//  3. the new file is renamed over the old one (the commit), the folder is
//     flushed, and the old backup that was set aside is removed.
//
// A failure at any step before the last undoes the steps done, removes the
// files it created, leaves the old file and the old backup as they were
// and throws FileError saying what failed (disk full, no permission, …).
// Only the removal of the set-aside old backup, after the commit, cannot be
// undone; when it fails the save stands and that hidden file is left.
//
// When the file is there and its identity differs from `expected`, another
// program changed it since it was read: the save is refused with FileError
// unless `overwriteChanged`.
SafeSaveResult safeSave(FileSystem& fileSystem, const std::string& path, std::string_view bytes,
                        const SafeSaveOptions& options = {});

}  // namespace tallowin::files
