#include "files/WorkbookFileService.h"

#include <filesystem>

#include "files/FileError.h"
#include "files/FileErrorReason.h"
#include "files/sources/SourceFormat.h"
#include "files/sources/SourceLimits.h"
#include "host/Error.h"
#include "host/Workbook.h"

namespace tallowin::files {
namespace {

// The largest class workbook file read; readXlsx bounds what it unpacks.
constexpr std::size_t kMaxWorkbookFileBytes = std::size_t{512} << 20U;

// The file's bytes and identity; FileError with a clear reason otherwise.
std::string readWhole(FileSystem& fs, const std::string& path, std::size_t limit, FileIdentity& identity) {
  std::string bytes;
  const std::error_code error = fs.readFile(path, limit, bytes, identity);
  if (!error) return bytes;
  std::string reason = reasonFor(error, FileAccess::Reading);
  if (error == std::errc::file_too_large) reason += "（超过 " + std::to_string(limit >> 20U) + " MB）";
  throw FileError("无法读取文件“" + fileNameOf(path) + "”：" + reason);
}

[[noreturn]] void cannotChange(const std::string& path, const std::error_code& error) {
  throw FileError("无法打开“" + fileNameOf(path) + "”进行修改：" + reasonFor(error) + "。工作簿没有改动。");
}

template <class F>
decltype(auto) asHostError(F&& call) {
  try {
    return call();
  } catch (const FileError& error) {
    throw host::Error(host::kRefused, error.what());
  }
}

}  // namespace

WorkbookFileService::WorkbookFileService(std::shared_ptr<FileSystem> fileSystem) : fileSystem_(std::move(fileSystem)) {}

std::string WorkbookFileService::keyFor(const std::string& path) {
  std::error_code ignored;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ignored);
  return (absolute.empty() ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

void WorkbookFileService::read(const std::string& path, host::Workbook& into) {
  asHostError([&] { openWorkbook(path, into); });
}

std::vector<std::string> WorkbookFileService::readReadOnly(const std::string& path, host::Workbook& into) {
  return asHostError([&] { return openSource(path, into).notes; });
}

void WorkbookFileService::write(host::Workbook& book, const std::string& path) {
  asHostError([&] { saveWorkbook(book, path); });
}

void WorkbookFileService::openWorkbook(const std::string& path, host::Workbook& into, ReadFor purpose) {
  FileIdentity identity;
  const std::string bytes = readWhole(*fileSystem_, path, kMaxWorkbookFileBytes, identity);
  const std::string name = fileNameOf(path);
  const SourceFormat format = detectSourceFormat(bytes, name);
  if (format != SourceFormat::Xlsx)
    throw FileError("“" + name + "”是" + std::string(formatDescription(format)) +
                    "，不能作为班级工作簿打开：班级工作簿只能是 .xlsx 或 .xlsm 文件。要从这个文件导入成绩，"
                    "请使用“导入成绩”。");
  XlsxReport report = readXlsx(bytes, into, name);
  KnownFile& known = known_[keyFor(path)];
  known.identity = identity;
  known.content = purpose == ReadFor::Changing ? std::optional<ContentDigest>(digestOf(bytes)) : std::nullopt;
  known.report = std::move(report);
  known.savedSinceRead = false;
}

void WorkbookFileService::lockForChange(const std::string& path, const LockWait& wait) {
  std::string target;
  if (const std::error_code error = fileSystem_->resolveLinks(path, target)) cannotChange(path, error);
  WorkbookLock lock = WorkbookLock::take(target, wait);
  std::optional<FileStatus> status;
  if (const std::error_code error = fileSystem_->status(target, status)) cannotChange(path, error);
  if (status && status->kind != FileKind::Regular)
    cannotChange(path, status->kind == FileKind::Folder ? std::make_error_code(std::errc::is_a_directory)
                                                        : make_error_code(FileProblem::notRegularFile));
  if (status) {
    if (const std::error_code error = fileSystem_->writable(target)) cannotChange(path, error);
  }
  if (const std::error_code error = fileSystem_->writable(folderOf(target))) cannotChange(path, error);
  known_[keyFor(path)].lock = std::move(lock);
}

void WorkbookFileService::release(const std::string& path) {
  const auto found = known_.find(keyFor(path));
  if (found != known_.end()) found->second.lock.reset();
}

SaveResult WorkbookFileService::saveWorkbook(host::Workbook& book, const std::string& path,
                                             const SaveOptions& options) {
  const std::string bytes = writeXlsx(book);
  KnownFile& known = known_[keyFor(path)];
  const bool firstSave = known.report && !known.savedSinceRead;
  SafeSaveOptions safe;
  safe.expected = known.identity;
  safe.expectedContent = known.content;
  safe.overwriteChanged = options.overwriteChanged;
  safe.removeLeftovers = known.lock.has_value();
  const SafeSaveResult saved = safeSave(*fileSystem_, path, bytes, safe);

  known.identity = saved.written;
  known.content = digestOf(bytes);
  known.savedSinceRead = true;
  SaveResult result{saved.backupPath, {}};
  if (firstSave) result.dropped = known.report->unsupported;
  return result;
}

SourceReport WorkbookFileService::openSource(const std::string& path, host::Workbook& into) {
  FileIdentity identity;
  const std::string bytes = readWhole(*fileSystem_, path, kMaxSourceFileBytes, identity);
  SourceReport report = readSource(bytes, path, into);
  into.setReadOnly(true);
  into.Saved(true);
  return report;
}

const XlsxReport* WorkbookFileService::lastReport(const std::string& path) const {
  const auto found = known_.find(keyFor(path));
  return found != known_.end() && found->second.report ? &*found->second.report : nullptr;
}

}  // namespace tallowin::files
