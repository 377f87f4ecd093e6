#include "print/SafeFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include "files/FileErrorReason.h"
#include "host/Error.h"

namespace tallowin::print {
namespace {

[[noreturn]] void refuse(const std::string& what, int error) {
  throw host::Error(host::kRefused, what + "：" + files::reasonFor({error, std::generic_category()}));
}

void syncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

SafeFile::SafeFile(const std::filesystem::path& folder) : folder_(folder) {
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error) refuse("无法建立打印文件夹“" + folder_.string() + "”", error.value());
  std::string pattern = (folder_ / ".tallowin-print-XXXXXX").string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) refuse("无法在“" + folder_.string() + "”中写入打印文件", errno);
  temporary_ = name.data();
  // mkstemp makes the file private; a printed PDF is read as any file the
  // teacher makes is (a shared print folder, a copy for a colleague).
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd_, 0666 & ~mask);
}

SafeFile::~SafeFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

void SafeFile::flushAndClose() {
  if (::fsync(fd_) != 0) refuse("无法写出打印文件", errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) refuse("无法写出打印文件", errno);
}

std::filesystem::path SafeFile::commitAsNew(const std::string& stem, const std::string& extension) {
  flushAndClose();
  for (int n = 1;; ++n) {
    const std::filesystem::path target = folder_ / (stem + (n == 1 ? "" : "-" + std::to_string(n)) + extension);
    // renameat2 with RENAME_NOREPLACE never replaces a file another run
    // wrote in the meantime.
    if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
      committed_ = true;
      syncFolder(folder_);
      return target;
    }
    if (errno == EEXIST && n < 10000) continue;
    refuse("无法保存打印文件“" + target.string() + "”", errno);
  }
}

std::filesystem::path SafeFile::commitReplacing(const std::filesystem::path& path) {
  flushAndClose();
  if (::rename(temporary_.c_str(), path.c_str()) != 0) refuse("无法保存打印文件“" + path.string() + "”", errno);
  committed_ = true;
  syncFolder(folder_);
  return path;
}

const std::filesystem::path& SafeFile::closeForReading() {
  flushAndClose();
  return temporary_;
}

}  // namespace tallowin::print
