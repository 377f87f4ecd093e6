#include "files/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "files/FileErrorReason.h"

namespace tallowin::files {
namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

FileIdentity identityOf(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
          static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
          static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

FileKind kindOf(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return FileKind::Regular;
  return S_ISDIR(st.st_mode) ? FileKind::Folder : FileKind::Other;
}

// Links followed at most, as the system's own limit for a path.
constexpr int kMaxLinks = 40;

class PosixFileSystem final : public FileSystem {
 public:
  std::error_code status(const std::string& path, std::optional<FileStatus>& status) override {
    status.reset();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? std::error_code() : lastError();
    status = FileStatus{identityOf(st), static_cast<unsigned>(st.st_mode) & 0777U, kindOf(st)};
    return {};
  }

  std::error_code resolveLinks(const std::string& path, std::string& target) override {
    target = path;
    for (int hops = 0;; ++hops) {
      struct stat st {};
      if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT ? std::error_code() : lastError();
      if (!S_ISLNK(st.st_mode)) return {};
      if (hops == kMaxLinks) return std::make_error_code(std::errc::too_many_symbolic_link_levels);
      std::string pointsTo(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
      const ssize_t length = ::readlink(target.c_str(), pointsTo.data(), pointsTo.size());
      if (length < 0) return lastError();
      pointsTo.resize(static_cast<std::size_t>(length));
      // A relative link is taken from the folder the link is in.
      const std::filesystem::path next(pointsTo);
      target = next.is_absolute() ? pointsTo : (std::filesystem::path(folderOf(target)) / next).string();
    }
  }

  std::error_code writable(const std::string& path) override {
    if (::access(path.c_str(), W_OK) != 0) return lastError();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return lastError();
    if ((st.st_mode & S_IWUSR) == 0)
      return S_ISDIR(st.st_mode) ? FileProblem::folderReadOnly : FileProblem::fileReadOnly;
    return {};
  }

  std::error_code readFile(const std::string& path, std::size_t limit, std::string& bytes,
                           FileIdentity& identity) override {
    bytes.clear();
    // Looked at before it is opened: opening some devices does something.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return lastError();
    if (const std::error_code error = refuseUnlessRegular(st)) return error;
    // Without O_NONBLOCK, opening a pipe that took the file's place waits
    // for a writer, for ever.
    const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) return lastError();
    const std::error_code error = readOpen(file, limit, bytes, identity);
    ::close(file);
    return error;
  }

  std::error_code listFolder(const std::string& folder, std::vector<std::string>& names) override {
    names.clear();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return lastError();
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string_view name(entry->d_name);
      if (name != "." && name != "..") names.emplace_back(name);
    }
    const std::error_code error = errno ? lastError() : std::error_code();
    ::closedir(dir);
    return error;
  }

  std::error_code createNew(const std::string& path, unsigned permissions, int& file) override {
    file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(permissions));
    return file < 0 ? lastError() : std::error_code();
  }

  std::error_code write(int file, std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t written = ::write(file, bytes.data(), bytes.size());
      if (written < 0) {
        if (errno == EINTR) continue;
        return lastError();
      }
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
  }

  std::error_code sync(int file) override { return ::fsync(file) == 0 ? std::error_code() : lastError(); }

  std::error_code identify(int file, FileIdentity& identity) override {
    struct stat st {};
    if (::fstat(file, &st) != 0) return lastError();
    identity = identityOf(st);
    return {};
  }

  // Not retried on EINTR: on Linux the descriptor is closed whatever close says.
  std::error_code close(int file) override { return ::close(file) == 0 ? std::error_code() : lastError(); }

  std::error_code link(const std::string& existing, const std::string& newPath) override {
    return ::link(existing.c_str(), newPath.c_str()) == 0 ? std::error_code() : lastError();
  }

  std::error_code rename(const std::string& from, const std::string& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : lastError();
  }

  std::error_code remove(const std::string& path) override {
    return ::unlink(path.c_str()) == 0 ? std::error_code() : lastError();
  }

  // A file system that cannot flush a folder says EINVAL; its entries are
  // then as durable as it makes them, and that is no failure of the save.
  std::error_code syncFolder(const std::string& folder) override {
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) return lastError();
    std::error_code error;
    if (::fsync(handle) != 0 && errno != EINVAL) error = lastError();
    ::close(handle);
    return error;
  }

 private:
  static std::error_code refuseUnlessRegular(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::is_a_directory);
    if (!S_ISREG(st.st_mode)) return FileProblem::notRegularFile;
    return {};
  }

  static std::error_code readOpen(int file, std::size_t limit, std::string& bytes, FileIdentity& identity) {
    struct stat st {};
    if (::fstat(file, &st) != 0) return lastError();
    // What was opened may not be what was looked at (replaced meanwhile).
    if (const std::error_code error = refuseUnlessRegular(st)) return error;
    if (static_cast<std::uint64_t>(st.st_size) > limit) return std::make_error_code(std::errc::file_too_large);
    const int flags = ::fcntl(file, F_GETFL);
    if (flags < 0 || ::fcntl(file, F_SETFL, flags & ~O_NONBLOCK) != 0) return lastError();
    identity = identityOf(st);
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // The file may grow while it is read: read to its end, within the limit.
    for (;;) {
      if (got == bytes.size()) {
        if (bytes.size() > limit) return std::make_error_code(std::errc::file_too_large);
        bytes.resize(bytes.size() + 4096);
      }
      const ssize_t n = ::read(file, bytes.data() + got, bytes.size() - got);
      if (n < 0) {
        if (errno == EINTR) continue;
        return lastError();
      }
      if (n == 0) break;
      got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return {};
  }
};

}  // namespace

std::shared_ptr<FileSystem> systemFileSystem() { return std::make_shared<PosixFileSystem>(); }

std::string folderOf(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  return folder.empty() ? "." : folder.string();
}

std::string fileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace tallowin::files
