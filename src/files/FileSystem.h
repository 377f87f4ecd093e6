#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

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
  // The same file on the disk, whatever its content and time.
  bool sameFile(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
};

// Only a regular file is ever read or replaced: a pipe would block the
// reader, and renaming over a device or a folder would destroy it.
enum class FileKind { Regular, Folder, Other };

struct FileStatus {
  FileIdentity identity;
  unsigned permissions = 0644;  // the mode's permission bits
  FileKind kind = FileKind::Regular;
};

// The file-system steps that reading and safe saving are made of, one call
// each, so that a test can make any one of them fail. Each returns the
// error of the system call, or no error.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // `status` is nullopt (and no error) when there is no such file. A
  // symbolic link is followed.
  virtual std::error_code status(const std::string& path, std::optional<FileStatus>& status) = 0;
  // The path with the symbolic links of its last name followed to the file
  // they point to; the path itself when it is no link or names nothing.
  virtual std::error_code resolveLinks(const std::string& path, std::string& target) = 0;
  // No error when this process may replace the file or write in the folder
  // at `path`; FileProblem::fileReadOnly or folderReadOnly when its owner's
  // write permission is off, even where the system would let us write
  // (run as the administrator): the teacher marked it read-only.
  virtual std::error_code writable(const std::string& path) = 0;
  // The whole file, refused with file_too_large beyond `limit` bytes and
  // with FileProblem::notRegularFile for anything but a regular file
  // (checked before reading, so a pipe never blocks); the identity is that
  // of the file the bytes were read from.
  virtual std::error_code readFile(const std::string& path, std::size_t limit, std::string& bytes,
                                   FileIdentity& identity) = 0;
  // The names in a folder ("." and ".." left out).
  virtual std::error_code listFolder(const std::string& folder, std::vector<std::string>& names) = 0;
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

// The folder a path is in ("." for a bare name) and its last name.
std::string folderOf(const std::string& path);
std::string fileNameOf(const std::string& path);

}  // namespace tallowin::files
