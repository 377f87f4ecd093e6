#include "files/SafeSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "files/FileError.h"

namespace tallowin::files {
namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

FileIdentity identityOf(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
          static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
          static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

class PosixFileSystem final : public FileSystem {
 public:
  std::error_code status(const std::string& path, std::optional<FileStatus>& status) override {
    status.reset();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT ? std::error_code() : lastError();
    status = FileStatus{identityOf(st), static_cast<unsigned>(st.st_mode) & 0777U};
    return {};
  }

  std::error_code readFile(const std::string& path, std::size_t limit, std::string& bytes,
                           FileIdentity& identity) override {
    bytes.clear();
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return lastError();
    const std::error_code error = readOpen(file, limit, bytes, identity);
    ::close(file);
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
  static std::error_code readOpen(int file, std::size_t limit, std::string& bytes, FileIdentity& identity) {
    struct stat st {};
    if (::fstat(file, &st) != 0) return lastError();
    if (S_ISDIR(st.st_mode)) return std::make_error_code(std::errc::is_a_directory);
    if (!S_ISREG(st.st_mode)) return std::make_error_code(std::errc::invalid_argument);
    if (static_cast<std::uint64_t>(st.st_size) > limit) return std::make_error_code(std::errc::file_too_large);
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

// Why a step failed, in words a teacher understands.
std::string reasonFor(const std::error_code& error) {
  switch (error.value()) {
    case ENOSPC: return "磁盘空间不足";
    case EDQUOT: return "超出了磁盘配额";
    case EACCES:
    case EPERM: return "没有写入权限";
    case EROFS: return "磁盘是只读的";
    case ENOENT:
    case ENOTDIR: return "文件夹不存在";
    case EIO: return "读写磁盘时出错";
    case ENAMETOOLONG: return "文件名太长";
    case EISDIR: return "同名的是一个文件夹";
    case EFBIG: return "文件太大";
    case EBUSY:
    case ETXTBSY: return "文件正被其他程序使用";
    default: return "系统错误：" + error.message();
  }
}

bool meansNoLinks(const std::error_code& error) {
  const int e = error.value();
  return e == EPERM || e == EXDEV || e == EOPNOTSUPP || e == ENOTSUP || e == EMLINK || e == ENOSYS;
}

std::string folderOf(const std::string& path) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  return folder.empty() ? "." : folder.string();
}

std::string fileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

constexpr int kNameAttempts = 64;
constexpr std::size_t kMaxBackupCopyBytes = std::size_t{1} << 30U;

// The steps of one save and how to undo each: a step that fails undoes the
// ones before it, newest first, as far as it can (an undo that fails too
// is passed over: the undos left still restore what they can).
class SaveSteps {
 public:
  SaveSteps(FileSystem& fileSystem, const std::string& path)
      : fs_(fileSystem), folder_(folderOf(path)), name_(fileNameOf(path)) {}
  SaveSteps(const SaveSteps&) = delete;
  SaveSteps& operator=(const SaveSteps&) = delete;
  ~SaveSteps() {
    if (!done_) undoAll();
  }

  void undoWith(std::function<void()> undo) { undos_.push_back(std::move(undo)); }
  void done() { done_ = true; }

  // Throws FileError after undoing what was done.
  [[noreturn]] void fail(std::string_view step, const std::error_code& error) {
    undoAll();
    throw FileError("无法保存“" + name_ + "”：" + std::string(step) + "（" + reasonFor(error) +
                    "）。原来的文件和备份都没有改动。");
  }

  // A name in the folder that is not taken: ".班级.xlsx.<random><suffix>",
  // hidden, so that a file left by a crash does not look like a workbook.
  std::string candidateName(std::string_view suffix) {
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kDigits - 2);
    std::string tag;
    for (int i = 0; i < 8; ++i) tag += kDigits[pick(random_)];
    return (std::filesystem::path(folder_) / ("." + name_ + "." + tag + std::string(suffix))).string();
  }

  // Creates a new file of a unique name, open for writing; it is removed
  // when a later step fails.
  std::string createUnique(std::string_view suffix, unsigned permissions, int& file, std::string_view step) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
      std::string candidate = candidateName(suffix);
      const std::error_code error = fs_.createNew(candidate, permissions, file);
      if (error == std::errc::file_exists) continue;
      if (error) fail(step, error);
      undoWith([this, candidate] { (void)fs_.remove(candidate); });
      return candidate;
    }
    fail(step, std::make_error_code(std::errc::file_exists));
  }

  // Writes, flushes and closes a file made by createUnique; its identity.
  FileIdentity fill(int file, std::string_view bytes) {
    FileIdentity identity;
    std::error_code error = fs_.write(file, bytes);
    std::string_view step = "写入临时文件失败";
    if (!error) {
      error = fs_.sync(file);
      step = "无法把数据写到磁盘上";
    }
    if (!error) {
      error = fs_.identify(file, identity);
      step = "无法读取临时文件的信息";
    }
    if (error) {
      (void)fs_.close(file);
      fail(step, error);
    }
    if (const std::error_code closed = fs_.close(file)) fail("无法关闭临时文件", closed);
    return identity;
  }

  FileSystem& fs() { return fs_; }
  const std::string& folder() const { return folder_; }
  const std::string& name() const { return name_; }

 private:
  void undoAll() {
    for (auto undo = undos_.rbegin(); undo != undos_.rend(); ++undo) (*undo)();
    undos_.clear();
  }

  FileSystem& fs_;
  std::string folder_;
  std::string name_;
  std::vector<std::function<void()>> undos_;
  std::mt19937 random_{std::random_device{}()};
  bool done_ = false;
};

// A second name for the old file, to become the backup: a hard link, or a
// flushed copy where the file system has no links.
std::string keepPrevious(SaveSteps& steps, const std::string& path, const FileStatus& old) {
  static constexpr std::string_view kStep = "无法保留原来的版本作为备份";
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string candidate = steps.candidateName(".old");
    const std::error_code error = steps.fs().link(path, candidate);
    if (error == std::errc::file_exists) continue;
    if (!error) {
      steps.undoWith([&steps, candidate] { (void)steps.fs().remove(candidate); });
      return candidate;
    }
    if (!meansNoLinks(error)) steps.fail(kStep, error);
    break;
  }
  std::string bytes;
  FileIdentity read;
  if (const std::error_code error = steps.fs().readFile(path, kMaxBackupCopyBytes, bytes, read))
    steps.fail(kStep, error);
  int file = -1;
  std::string copy = steps.createUnique(".old", old.permissions, file, kStep);
  steps.fill(file, bytes);
  return copy;
}

}  // namespace

std::shared_ptr<FileSystem> systemFileSystem() { return std::make_shared<PosixFileSystem>(); }

std::string backupPathFor(const std::string& path) { return path + ".bak"; }

std::string fileErrorReason(const std::error_code& error) { return reasonFor(error); }

SafeSaveResult safeSave(FileSystem& fs, const std::string& path, std::string_view bytes,
                        const SafeSaveOptions& options) {
  SaveSteps steps(fs, path);
  const std::string backup = backupPathFor(path);

  std::optional<FileStatus> old;
  if (const std::error_code error = fs.status(path, old)) steps.fail("无法查看原来的文件", error);
  if (old && options.expected && old->identity != *options.expected && !options.overwriteChanged)
    throw FileError("文件“" + steps.name() +
                    "”在打开后已被其他程序修改，未保存。为免丢失那些修改，请先把工作簿另存为其他文件名，"
                    "或确认要覆盖后再保存。");

  // 1. The new version, complete and on the disk, under a name of its own.
  int file = -1;
  const std::string fresh = steps.createUnique(".tmp", old ? old->permissions : 0666U, file, "无法在文件夹中新建文件");
  const FileIdentity written = steps.fill(file, bytes);

  // 2. The old version becomes the backup; the old backup waits aside.
  SafeSaveResult result{written, {}};
  std::string setAside;
  if (old) {
    const std::string previous = keepPrevious(steps, path, *old);
    std::optional<FileStatus> oldBackup;
    if (const std::error_code error = fs.status(backup, oldBackup)) steps.fail("无法查看原来的备份", error);
    if (oldBackup) {
      int placeholder = -1;
      setAside = steps.createUnique(".bak", 0600U, placeholder, "无法保留原来的备份");
      if (const std::error_code error = fs.close(placeholder)) steps.fail("无法保留原来的备份", error);
      if (const std::error_code error = fs.rename(backup, setAside)) steps.fail("无法保留原来的备份", error);
      steps.undoWith([&fs, backup, setAside] { (void)fs.rename(setAside, backup); });
    }
    if (const std::error_code error = fs.rename(previous, backup)) steps.fail("无法把原来的版本存为备份", error);
    steps.undoWith([&fs, backup, previous] { (void)fs.rename(backup, previous); });
    result.backupPath = backup;
  }

  // 3. The commit, made durable.
  if (const std::error_code error = fs.rename(fresh, path)) steps.fail("无法替换原来的文件", error);
  steps.undoWith(
      [&fs, path, backup, hadOld = old.has_value()] { (void)(hadOld ? fs.rename(backup, path) : fs.remove(path)); });
  if (const std::error_code error = fs.syncFolder(steps.folder())) steps.fail("无法确认文件夹已写到磁盘上", error);
  steps.done();
  if (!setAside.empty()) (void)fs.remove(setAside);
  return result;
}

}  // namespace tallowin::files
