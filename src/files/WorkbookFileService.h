#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/ContentDigest.h"
#include "files/SafeSave.h"
#include "files/WorkbookLock.h"
#include "files/sources/SourceReader.h"
#include "files/xlsx/Xlsx.h"
#include "host/Application.h"

namespace tallowin::files {

struct SaveOptions {
  // Save over a file that another program changed since it was read (after
  // the teacher has confirmed it).
  bool overwriteChanged = false;
};

struct SaveResult {
  std::string backupPath;  // where the previous version is kept; empty when there was none
  // On the first save of a workbook read from a file with parts the host
  // does not model (images, comments, …; XlsxReport::unsupported): those
  // parts, which this save dropped and the backup still holds.
  std::vector<std::string> dropped;
};

// What a workbook is read for. Read to be changed, a digest of its content
// is kept, so that a save can tell a file another program only touched from
// one it changed; read only to be looked at (`tallowin get`) it is not made,
// sparing a short command its cost. A save of a workbook read to be looked
// at still refuses a file whose identity changed since.
enum class ReadFor { Changing, Looking };

// The host's workbook files: class workbooks as .xlsx (read with readXlsx,
// saved with writeXlsx and safeSave), and the files marks are imported from.
//
// It remembers, for each file it read or saved, the file's identity and
// content, so a save over a file another program changed meanwhile is
// refused, the report of what the read could not keep, and the lock of a
// workbook opened to be changed.
class WorkbookFileService : public host::WorkbookFiles {
 public:
  explicit WorkbookFileService(std::shared_ptr<FileSystem> fileSystem = systemFileSystem());

  // host::WorkbookFiles, for Workbooks.Open and Workbook.Save: as
  // openWorkbook and saveWorkbook, a FileError raised as the host's error
  // 1004 with the same text.
  void read(const std::string& path, host::Workbook& into) override;
  void write(host::Workbook& book, const std::string& path) override;
  // Workbooks.Open with ReadOnly: as openSource (any import source format),
  // its notes returned; a FileError raised as the host's error 1004.
  std::vector<std::string> readReadOnly(const std::string& path, host::Workbook& into) override;

  // For a command that will change the workbook at `path` and save it:
  // takes its lock (WorkbookLock, beside the file a link points to), held
  // until release() or the end of the service, and makes sure it can be
  // saved. Throws FileError when another program has it open (after
  // `wait`), when it is not a regular file, or when it or its folder is
  // read-only; a file not there yet is fine (a new workbook).
  void lockForChange(const std::string& path, const LockWait& wait = {});
  // Lets the workbook go: its lock file is removed.
  void release(const std::string& path);

  // Reads a class workbook: .xlsx or .xlsm by its content. Another format
  // (an .xls, .ods or .csv file) is refused with a message that points to
  // the score import. Throws FileError.
  void openWorkbook(const std::string& path, host::Workbook& into, ReadFor purpose = ReadFor::Changing);
  // Saves the workbook as .xlsx, keeping the previous version as the
  // backup (backupPathFor). Throws FileError, also when the file changed on
  // disk since it was read or last saved (its content, not its time alone),
  // unless options.overwriteChanged. Under the workbook's lock, the hidden
  // files an interrupted save left beside it are removed.
  SaveResult saveWorkbook(host::Workbook& book, const std::string& path, const SaveOptions& options = {});

  // Reads a file marks are imported from, of any format readSource reads,
  // into `into` (a new, empty workbook), which is then read-only: a source
  // is never written. Throws FileError.
  SourceReport openSource(const std::string& path, host::Workbook& into);

  // The report of reading the workbook file at `path`, or nullptr when this
  // service did not read it.
  const XlsxReport* lastReport(const std::string& path) const;

 private:
  struct KnownFile {
    std::optional<FileIdentity> identity;  // nullopt until read or saved
    std::optional<ContentDigest> content;  // what it held then
    std::optional<XlsxReport> report;      // when the file was read
    bool savedSinceRead = false;
    std::optional<WorkbookLock> lock;  // while it is opened to be changed
  };

  static std::string keyFor(const std::string& path);

  std::shared_ptr<FileSystem> fileSystem_;
  std::map<std::string, KnownFile> known_;
};

}  // namespace tallowin::files
