#pragma once

#include <filesystem>
#include <string>

namespace tallowin::print {

// A file written in full before anyone sees it: the bytes go to a hidden
// temporary file in the folder it will live in, are flushed to the disk,
// and the file is then renamed to its name. An abandoned file (never
// committed) is removed, so a failed run leaves no half-written PDF.
class SafeFile {
 public:
  // Creates the folder when it does not exist. Raises host::Error (1004)
  // with a clear text when the folder cannot be made or written to.
  explicit SafeFile(const std::filesystem::path& folder);
  ~SafeFile();
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;

  int fd() const { return fd_; }

  // Flushes and names the file `stem` + ".pdf", or `stem`-2.pdf, -3, … when a
  // file of that name exists (an existing file is never replaced). Returns
  // the path given.
  std::filesystem::path commitAsNew(const std::string& stem, const std::string& extension);
  // Flushes and renames the file to `path` (in the same folder), replacing a
  // file of that name.
  std::filesystem::path commitReplacing(const std::filesystem::path& path);
  // Flushes and closes the file without naming it, for a reader that takes
  // it before it is removed (with this object). Returns its temporary path.
  const std::filesystem::path& closeForReading();

 private:
  void flushAndClose();

  std::filesystem::path folder_;
  std::filesystem::path temporary_;
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace tallowin::print
