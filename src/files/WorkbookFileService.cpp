#include "files/WorkbookFileService.h"

#include <cerrno>
#include <filesystem>

#include "files/FileError.h"
#include "files/sources/SourceFormat.h"
#include "files/sources/SourceLimits.h"
#include "host/Error.h"
#include "host/Workbook.h"

namespace tallowin::files {
namespace {

// The largest class workbook file read; readXlsx bounds what it unpacks.
constexpr std::size_t kMaxWorkbookFileBytes = std::size_t{512} << 20U;

std::string fileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The file's bytes and identity; FileError with a clear reason otherwise.
std::string readWhole(FileSystem& fs, const std::string& path, std::size_t limit, FileIdentity& identity) {
  std::string bytes;
  const std::error_code error = fs.readFile(path, limit, bytes, identity);
  if (!error) return bytes;
  std::string reason;
  switch (error.value()) {
    case ENOENT:
    case ENOTDIR: reason = "找不到这个文件"; break;
    case EACCES:
    case EPERM: reason = "没有读取它的权限"; break;
    case EISDIR: reason = "这是一个文件夹，不是文件"; break;
    case EFBIG: reason = "文件太大（超过 " + std::to_string(limit >> 20U) + " MB）"; break;
    default: reason = "系统错误：" + error.message(); break;
  }
  throw FileError("无法读取文件“" + fileNameOf(path) + "”：" + reason);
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

void WorkbookFileService::openWorkbook(const std::string& path, host::Workbook& into) {
  FileIdentity identity;
  const std::string bytes = readWhole(*fileSystem_, path, kMaxWorkbookFileBytes, identity);
  const std::string name = fileNameOf(path);
  const SourceFormat format = detectSourceFormat(bytes, name);
  if (format != SourceFormat::Xlsx)
    throw FileError("“" + name + "”是" + std::string(formatDescription(format)) +
                    "，不能作为班级工作簿打开：班级工作簿只能是 .xlsx 或 .xlsm 文件。要从这个文件导入成绩，"
                    "请使用“导入成绩”。");
  XlsxReport report = readXlsx(bytes, into, name);
  known_[keyFor(path)] = KnownFile{identity, std::move(report), false};
}

SaveResult WorkbookFileService::saveWorkbook(host::Workbook& book, const std::string& path,
                                             const SaveOptions& options) {
  const std::string bytes = writeXlsx(book);
  KnownFile& known = known_[keyFor(path)];
  const bool firstSave = known.report && !known.savedSinceRead;
  SafeSaveOptions safe;
  safe.expected = known.identity;
  safe.overwriteChanged = options.overwriteChanged;
  const SafeSaveResult saved = safeSave(*fileSystem_, path, bytes, safe);

  known.identity = saved.written;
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
