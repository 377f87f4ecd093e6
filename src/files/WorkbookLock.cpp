#include "files/WorkbookLock.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "files/FileError.h"
#include "files/FileErrorReason.h"
#include "files/FileSystem.h"

namespace tallowin::files {
namespace {

std::error_code lastError() { return {errno, std::generic_category()}; }

// The longest lock entry read; LibreOffice's are under a hundred bytes.
constexpr std::size_t kMaxEntryBytes = 4096;
constexpr std::string_view kOfficeProcess = "soffice.bin";

class PosixLockSystem final : public LockSystem {
 public:
  std::string hostName() override {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return "localhost";
    return name;
  }

  std::string userName() override {
    if (const std::optional<std::string> name = nameOfUser(::geteuid())) return *name;
    for (const char* variable : {"USER", "LOGNAME"})
      if (const char* value = std::getenv(variable); value && *value) return value;
    return std::to_string(::geteuid());
  }

  long processId() override { return static_cast<long>(::getpid()); }

  bool processRuns(long processId) override { return ::kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM; }

  // Any soffice.bin of that user: LibreOffice keeps one process per user
  // profile, and an open document lives in it.
  bool officeRunsFor(const std::string& user) override {
    const std::optional<uid_t> uid = uidOfUser(user);
    if (!uid) return true;  // a user this computer does not know: no telling, so not stale
    DIR* proc = ::opendir("/proc");
    if (!proc) return true;
    bool runs = false;
    while (const dirent* entry = ::readdir(proc)) {
      const std::string_view name(entry->d_name);
      if (name.empty() || name.find_first_not_of("0123456789") != std::string_view::npos) continue;
      const std::string folder = "/proc/" + std::string(name);
      std::string command;
      std::getline(std::ifstream(folder + "/comm"), command);
      struct stat st {};
      if (command == kOfficeProcess && ::stat(folder.c_str(), &st) == 0 && st.st_uid == *uid) {
        runs = true;
        break;
      }
    }
    ::closedir(proc);
    return runs;
  }

  void sleep(std::chrono::milliseconds time) override { std::this_thread::sleep_for(time); }

 private:
  static std::optional<std::string> nameOfUser(uid_t uid) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return std::nullopt;
    return std::string(found->pw_name);
  }
  static std::optional<uid_t> uidOfUser(const std::string& user) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwnam_r(user.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return std::nullopt;
    return found->pw_uid;
  }
};

bool writeAll(int file, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(file, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Where flock does not work (some network file systems) the lock is still
// the file; its holder is then judged by its process.
void holdFlock(int file) { (void)::flock(file, LOCK_EX | LOCK_NB); }

bool meansNoUnnamedFiles(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }
bool meansNoLinking(int error) { return error == ENOENT || error == EPERM || error == EOPNOTSUPP || error == EXDEV; }

// Makes the lock file with its entry whole: true with the file open and
// flocked; false when a lock file is there already, or with `error` set.
bool create(const std::string& path, std::string_view content, int& file, std::error_code& error) {
  error.clear();
  int fd = ::open(folderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
  if (fd >= 0) {
    if (!writeAll(fd, content)) {
      error = lastError();
      ::close(fd);
      return false;
    }
    holdFlock(fd);
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      file = fd;
      return true;
    }
    const int linkError = errno;
    ::close(fd);
    if (linkError == EEXIST) return false;
    if (!meansNoLinking(linkError)) {
      error = {linkError, std::generic_category()};
      return false;
    }
  } else if (!meansNoUnnamedFiles(errno)) {
    error = lastError();
    return false;
  }
  // Made under its name at once: a reader may find it empty for a moment,
  // and waits.
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno != EEXIST) error = lastError();
    return false;
  }
  holdFlock(fd);
  if (!writeAll(fd, content)) {
    error = lastError();
    ::unlink(path.c_str());
    ::close(fd);
    return false;
  }
  file = fd;
  return true;
}

enum class Found {
  Gone,     // removed since it was seen
  Held,     // its holder is there, or there is no telling
  Stale,    // its holder is gone
  Garbled,  // not a lock entry, and no process of ours holds it
};

struct Look {
  Found state = Found::Held;
  std::optional<LockEntry> entry;
  int file = -1;  // open and flocked by us when Stale or Garbled, for taking over
};

Look judge(int file, std::optional<LockEntry> entry, LockSystem& system, const std::string& ourHost) {
  Look look{Found::Held, std::move(entry), -1};
  // Another command of ours holds it, or is taking over the same stale lock.
  const bool flocked = ::flock(file, LOCK_EX | LOCK_NB) == 0;
  const bool flockBusy = !flocked && errno == EWOULDBLOCK;
  if (flockBusy) return look;
  if (!look.entry) {
    look.state = Found::Garbled;
  } else if (look.entry->host == ourHost) {
    const std::optional<long> ours = look.entry->tallowinProcess();
    const bool gone = ours ? flocked || !system.processRuns(*ours) : !system.officeRunsFor(look.entry->user);
    if (gone) look.state = Found::Stale;
  }
  return look;
}

Look lookAt(const std::string& path, LockSystem& system, const std::string& ourHost) {
  const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (file < 0) return {errno == ENOENT ? Found::Gone : Found::Held, std::nullopt, -1};
  struct stat st {};
  std::string text(kMaxEntryBytes, '\0');
  ssize_t length = -1;
  if (::fstat(file, &st) == 0 && S_ISREG(st.st_mode)) length = ::read(file, text.data(), text.size());
  if (length < 0) {
    ::close(file);
    return {};  // not a file we can read: no telling
  }
  text.resize(static_cast<std::size_t>(length));
  Look look = judge(file, parseLockEntry(text), system, ourHost);
  if (look.state == Found::Stale || look.state == Found::Garbled)
    look.file = file;
  else
    ::close(file);
  return look;
}

// Removes a lock file whose holder is gone, when it is still the one
// judged (another command may have taken it over and made its own).
std::error_code takeOver(const std::string& path, int file) {
  struct stat judged {
  }, there{};
  std::error_code error;
  if (::fstat(file, &judged) == 0 && ::lstat(path.c_str(), &there) == 0 && judged.st_dev == there.st_dev &&
      judged.st_ino == there.st_ino && ::unlink(path.c_str()) != 0 && errno != ENOENT)
    error = lastError();
  ::close(file);
  return error;
}

std::string inUseMessage(const std::string& workbookPath, const std::optional<LockEntry>& holder) {
  const std::string who =
      holder ? describeHolder(*holder) : "无法读取锁文件“" + fileNameOf(lockPathFor(workbookPath)) + "”";
  return "无法打开“" + fileNameOf(workbookPath) + "”进行修改：工作簿正被另一个程序使用（" + who +
         "）。请等那个程序关闭工作簿后再试；工作簿没有改动。";
}

[[noreturn]] void cannotLock(const std::string& workbookPath, std::string_view step, const std::error_code& error) {
  throw FileError("无法打开“" + fileNameOf(workbookPath) + "”进行修改：" + std::string(step) + "（" + reasonFor(error) +
                  "）。工作簿没有改动。");
}

}  // namespace

LockSystem& systemLockSystem() {
  static PosixLockSystem system;
  return system;
}

std::string lockPathFor(const std::string& workbookPath) {
  return (std::filesystem::path(folderOf(workbookPath)) / (".~lock." + fileNameOf(workbookPath) + "#")).string();
}

WorkbookLock WorkbookLock::take(const std::string& workbookPath, const LockWait& wait, LockSystem& system) {
  const std::string path = lockPathFor(workbookPath);
  LockEntry ours{"", system.userName(), system.hostName(), lockDate(std::time(nullptr)),
                 tallowinProgram(system.processId())};
  const std::string content = formatLockEntry(ours);
  const auto polls = wait.poll.count() > 0 ? wait.patience / wait.poll : 0;
  // Each round sleeps, or finds the lock file changed under it (taken over,
  // removed): bounded either way.
  constexpr int kRoundsWithoutSleep = 64;
  std::chrono::milliseconds waited{0};
  bool told = false;
  std::optional<LockEntry> lastHolder;
  for (long round = 0; round <= polls + kRoundsWithoutSleep; ++round) {
    int file = -1;
    std::error_code error;
    if (create(path, content, file, error)) return WorkbookLock(path, file);
    if (error) cannotLock(workbookPath, "不能在它的文件夹中建立锁文件", error);
    Look found = lookAt(path, system, ours.host);
    if (found.state == Found::Gone) continue;
    lastHolder = found.entry;
    const bool waitedEnough = waited >= wait.patience;
    if (found.state == Found::Stale || (found.state == Found::Garbled && waitedEnough)) {
      if (const std::error_code removed = takeOver(path, found.file))
        cannotLock(workbookPath, "无法移除已失效的锁文件", removed);
      continue;
    }
    if (found.file >= 0) ::close(found.file);
    if (waitedEnough) break;
    if (!told && wait.waiting) wait.waiting(found.entry.value_or(LockEntry{}));
    told = true;
    system.sleep(wait.poll);
    waited += wait.poll;
  }
  throw FileError(inUseMessage(workbookPath, lastHolder));
}

WorkbookLock::WorkbookLock(WorkbookLock&& other) noexcept
    : path_(std::move(other.path_)), file_(std::exchange(other.file_, -1)) {}

WorkbookLock& WorkbookLock::operator=(WorkbookLock&& other) noexcept {
  if (this != &other) {
    release();
    path_ = std::move(other.path_);
    file_ = std::exchange(other.file_, -1);
  }
  return *this;
}

WorkbookLock::~WorkbookLock() { release(); }

void WorkbookLock::release() noexcept {
  if (file_ < 0) return;
  struct stat held {
  }, there{};
  // Removed only while it is ours: never another program's lock.
  if (::fstat(file_, &held) == 0 && ::lstat(path_.c_str(), &there) == 0 && held.st_dev == there.st_dev &&
      held.st_ino == there.st_ino)
    ::unlink(path_.c_str());
  ::close(file_);
  file_ = -1;
}

}  // namespace tallowin::files
