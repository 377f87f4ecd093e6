#include "files/OutputFile.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "files/FileError.h"
#include "files/FileErrorReason.h"
#include "files/SafeSave.h"
#include "files/WorkbookLock.h"

namespace tallowin::files {
namespace {

std::string normalized(const std::string& path) {
  std::error_code ignored;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
  return (absolute.empty() ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

struct Kept {
  std::string path;
  const char* what;
};

// The workbook, its backup and its lock file, by the name given and, for a
// workbook that is a link, by the file it points to (where the backup and
// the lock are kept).
std::vector<Kept> keptFiles(FileSystem& fs, const std::string& workbook) {
  std::vector<Kept> kept{{workbook, "工作簿本身"}, {backupPathFor(workbook), "工作簿的备份"}};
  std::string target;
  if (!fs.resolveLinks(workbook, target) && target != workbook) {
    kept.push_back({target, "工作簿本身"});
    kept.push_back({backupPathFor(target), "工作簿的备份"});
  }
  kept.push_back({lockPathFor(target.empty() ? workbook : target), "工作簿的锁文件"});
  return kept;
}

[[noreturn]] void refuse(const std::string& output, std::string_view what, const std::string& reason) {
  throw FileError("不能把" + std::string(what) + "写成“" + output + "”：" + reason + "。请换一个文件名或文件夹。");
}

}  // namespace

void checkOutputPath(FileSystem& fs, const std::string& output, const std::string& workbook, std::string_view what) {
  std::optional<FileStatus> there;
  if (const std::error_code error = fs.status(output, there)) refuse(output, what, reasonFor(error));
  for (const Kept& kept : keptFiles(fs, workbook)) {
    std::optional<FileStatus> keptStatus;
    const bool sameFile =
        there && !fs.status(kept.path, keptStatus) && keptStatus && keptStatus->identity.sameFile(there->identity);
    if (sameFile || normalized(kept.path) == normalized(output))
      refuse(output, what, std::string("那是") + kept.what + "，会被覆盖");
  }
  if (there && there->kind != FileKind::Regular)
    refuse(output, what,
           reasonFor(there->kind == FileKind::Folder ? std::make_error_code(std::errc::is_a_directory)
                                                     : make_error_code(FileProblem::notRegularFile)));
  checkOutputFolder(fs, folderOf(output), what);
}

void checkOutputFolder(FileSystem& fs, const std::string& folder, std::string_view what) {
  std::optional<FileStatus> status;
  std::error_code error = fs.status(folder, status);
  if (!error && (!status || status->kind != FileKind::Folder)) error = std::make_error_code(std::errc::not_a_directory);
  if (error)
    throw FileError("不能把" + std::string(what) + "放到“" + folder + "”：" + reasonFor(error) +
                    "。请先建好这个文件夹，或换一个文件夹。");
}

void writeOutputFile(FileSystem& fs, const std::string& output, std::string_view bytes, const std::string& workbook,
                     std::string_view what) {
  checkOutputPath(fs, output, workbook, what);
  SafeSaveOptions options;
  options.keepBackup = false;
  safeSave(fs, output, bytes, options);
}

}  // namespace tallowin::files
