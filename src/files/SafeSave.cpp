#include "files/SafeSave.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "files/FileError.h"
#include "files/FileErrorReason.h"

namespace tallowin::files {
namespace {

bool meansNoLinks(const std::error_code& error) {
  const int e = error.value();
  return e == EPERM || e == EXDEV || e == EOPNOTSUPP || e == ENOTSUP || e == EMLINK || e == ENOSYS;
}

constexpr int kNameAttempts = 64;
constexpr int kTagLength = 8;
constexpr std::string_view kTagLetters = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kHiddenSuffixes[] = {".tmp", ".old", ".bak"};
constexpr std::size_t kMaxBackupCopyBytes = std::size_t{1} << 30U;

std::string changedMessage(const std::string& name) {
  return "文件“" + name +
         "”在打开后已被其他程序修改，未保存。为免丢失那些修改，请先把工作簿另存为其他文件名，"
         "或确认要覆盖后再保存。";
}

// The steps of one save and how to undo each: a step that fails undoes the
// ones before it, newest first, as far as it can (an undo that fails too
// is passed over: the undos left still restore what they can).
class SaveSteps {
 public:
  // `path` is the file saved (links resolved); `shownName` the name the
  // teacher knows it by.
  SaveSteps(FileSystem& fileSystem, const std::string& path, std::string shownName)
      : fs_(fileSystem), folder_(folderOf(path)), name_(fileNameOf(path)), shownName_(std::move(shownName)) {}
  SaveSteps(const SaveSteps&) = delete;
  SaveSteps& operator=(const SaveSteps&) = delete;
  ~SaveSteps() {
    if (!done_) undoAll();
  }

  void undoWith(std::function<void()> undo) { undos_.push_back(std::move(undo)); }
  void done() { done_ = true; }

  // Throws FileError after undoing what was done.
  [[noreturn]] void fail(std::string_view step, const std::error_code& error) {
    refuse("无法保存“" + shownName_ + "”：" + std::string(step) + "（" + reasonFor(error) +
           "）。原来的文件和备份都没有改动。");
  }
  [[noreturn]] void refuse(const std::string& message) {
    undoAll();
    throw FileError(message);
  }

  // A name in the folder that is not taken: ".班级.xlsx.<random><suffix>",
  // hidden, so that a file left by a crash does not look like a workbook.
  std::string candidateName(std::string_view suffix) {
    std::uniform_int_distribution<std::size_t> pick(0, kTagLetters.size() - 1);
    std::string tag;
    for (int i = 0; i < kTagLength; ++i) tag += kTagLetters[pick(random_)];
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
  const std::string& shownName() const { return shownName_; }

 private:
  void undoAll() {
    for (auto undo = undos_.rbegin(); undo != undos_.rend(); ++undo) (*undo)();
    undos_.clear();
  }

  FileSystem& fs_;
  std::string folder_;
  std::string name_;
  std::string shownName_;
  std::vector<std::function<void()>> undos_;
  std::mt19937 random_{std::random_device{}()};
  bool done_ = false;
};

// A second, hidden name for an existing file: a hard link, or a flushed
// copy where the file system has no links. Removed when a later step fails.
std::string secondName(SaveSteps& steps, const std::string& existing, const FileStatus& status, std::string_view suffix,
                       std::string_view step) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string candidate = steps.candidateName(suffix);
    const std::error_code error = steps.fs().link(existing, candidate);
    if (error == std::errc::file_exists) continue;
    if (!error) {
      steps.undoWith([&steps, candidate] { (void)steps.fs().remove(candidate); });
      return candidate;
    }
    if (!meansNoLinks(error)) steps.fail(step, error);
    break;
  }
  std::string bytes;
  FileIdentity read;
  if (const std::error_code error = steps.fs().readFile(existing, kMaxBackupCopyBytes, bytes, read))
    steps.fail(step, error);
  int file = -1;
  std::string copy = steps.createUnique(suffix, status.permissions, file, step);
  steps.fill(file, bytes);
  return copy;
}

// Whether the file, as it is now, still holds what was read: the same
// identity, or (a backup or sync tool touched its time, or copied it back)
// the same size and bytes.
bool holdsWhatWasRead(SaveSteps& steps, const std::string& path, const FileStatus& now,
                      const SafeSaveOptions& options) {
  if (!options.expected || now.identity == *options.expected) return true;
  if (!options.expectedContent || now.identity.size != options.expectedContent->size) return false;
  std::string bytes;
  FileIdentity read;
  if (const std::error_code error =
          steps.fs().readFile(path, static_cast<std::size_t>(options.expectedContent->size), bytes, read))
    steps.fail("无法读取原来的文件", error);
  return digestOf(bytes) == *options.expectedContent;
}

// The hidden files of this file's saves that a save killed half-way left.
void removeLeftovers(SaveSteps& steps) {
  std::vector<std::string> names;
  if (steps.fs().listFolder(steps.folder(), names)) return;  // housekeeping: the save goes on
  for (const std::string& name : names)
    if (isLeftoverOf(name, steps.name()))
      (void)steps.fs().remove((std::filesystem::path(steps.folder()) / name).string());
}

// Refuses, before anything is written, a save that would destroy what it
// must not: a pipe, device or folder at the path, a file or a folder the
// teacher marked read-only.
void checkReplaceable(SaveSteps& steps, const std::string& path, const std::optional<FileStatus>& old) {
  if (old && old->kind != FileKind::Regular)
    steps.fail("这个名字已被占用", old->kind == FileKind::Folder ? std::make_error_code(std::errc::is_a_directory)
                                                                 : make_error_code(FileProblem::notRegularFile));
  if (old) {
    if (const std::error_code error = steps.fs().writable(path)) steps.fail("不能替换这个文件", error);
  }
  if (const std::error_code error = steps.fs().writable(steps.folder())) steps.fail("不能写入它所在的文件夹", error);
}

}  // namespace

std::string backupPathFor(const std::string& path) { return path + ".bak"; }

bool isLeftoverOf(const std::string& name, const std::string& fileName) {
  const std::string prefix = "." + fileName + ".";
  constexpr std::size_t kSuffixLength = 4;
  if (name.size() != prefix.size() + kTagLength + kSuffixLength || !name.starts_with(prefix)) return false;
  const std::string_view tag = std::string_view(name).substr(prefix.size(), kTagLength);
  if (tag.find_first_not_of(kTagLetters) != std::string_view::npos) return false;
  const std::string_view suffix = std::string_view(name).substr(prefix.size() + kTagLength);
  for (std::string_view hidden : kHiddenSuffixes)
    if (suffix == hidden) return true;
  return false;
}

SafeSaveResult safeSave(FileSystem& fs, const std::string& requested, std::string_view bytes,
                        const SafeSaveOptions& options) {
  std::string path;
  if (const std::error_code error = fs.resolveLinks(requested, path)) {
    SaveSteps none(fs, requested, fileNameOf(requested));
    none.fail("无法找到快捷方式指向的文件", error);
  }
  SaveSteps steps(fs, path, fileNameOf(requested));
  const std::string backup = backupPathFor(path);
  if (options.removeLeftovers) removeLeftovers(steps);

  std::optional<FileStatus> old;
  if (const std::error_code error = fs.status(path, old)) steps.fail("无法查看原来的文件", error);
  checkReplaceable(steps, path, old);
  if (old && !options.overwriteChanged && !holdsWhatWasRead(steps, path, *old, options))
    steps.refuse(changedMessage(steps.shownName()));

  // 1. The new version, complete and on the disk, under a name of its own.
  int file = -1;
  const std::string fresh = steps.createUnique(".tmp", old ? old->permissions : 0666U, file, "无法在文件夹中新建文件");
  const FileIdentity written = steps.fill(file, bytes);

  // 2. Second names for the old version and the old backup.
  SafeSaveResult result{written, {}};
  std::optional<FileStatus> backupStatus;
  if (old && options.keepBackup) {
    if (const std::error_code error = fs.status(backup, backupStatus)) steps.fail("无法查看原来的备份", error);
  }
  // A save killed before its commit leaves the backup the same file as
  // the workbook: it already is the old version.
  const bool backupIsOld = backupStatus && backupStatus->identity.sameFile(old->identity);
  const bool replacesBackup = old && options.keepBackup && !backupIsOld;
  std::string previous, oldBackup;
  if (old) previous = secondName(steps, path, *old, ".old", "无法保留原来的版本作为备份");
  if (replacesBackup && backupStatus)
    oldBackup = secondName(steps, backup, *backupStatus, ".bak", "无法保留原来的备份");

  // 3. The old version becomes the backup in one step.
  if (replacesBackup) {
    if (const std::error_code error = fs.rename(previous, backup)) steps.fail("无法把原来的版本存为备份", error);
    steps.undoWith(
        [&fs, backup, oldBackup] { (void)(oldBackup.empty() ? fs.remove(backup) : fs.rename(oldBackup, backup)); });
  }
  if (old && options.keepBackup) result.backupPath = backup;

  // 4. Nobody changed the file while this one was written: then the commit,
  // made durable.
  std::optional<FileStatus> now;
  if (const std::error_code error = fs.status(path, now)) steps.fail("无法查看原来的文件", error);
  const bool appeared = now && !old;
  const bool replaced = now && old && now->identity != old->identity;
  if (!options.overwriteChanged && (appeared || (replaced && !holdsWhatWasRead(steps, path, *now, options))))
    steps.refuse(changedMessage(steps.shownName()));
  if (const std::error_code error = fs.rename(fresh, path)) steps.fail("无法替换原来的文件", error);
  steps.undoWith([&fs, path, restoreFrom = replacesBackup ? backup : previous] {
    (void)(restoreFrom.empty() ? fs.remove(path) : fs.rename(restoreFrom, path));
  });
  if (const std::error_code error = fs.syncFolder(steps.folder())) steps.fail("无法确认文件夹已写到磁盘上", error);
  steps.done();
  if (!oldBackup.empty()) (void)fs.remove(oldBackup);
  if (old && !replacesBackup) (void)fs.remove(previous);
  return result;
}

}  // namespace tallowin::files
