#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "host/PrintTarget.h"
#include "print/RunPrinter.h"

namespace tallowin::print {

// The folder PDFs go to when the print target is "pdf:." (the default): a
// folder of this name beside the workbook.
inline constexpr const char* kPrintFolderName = "打印";

// The folder a "pdf:" target names: "." is the 打印 folder beside the
// workbook, another relative folder is taken from the workbook's folder, an
// absolute one as it is.
std::filesystem::path printFolder(const std::string& place, const std::filesystem::path& workbookFolder);

// The target a command line names: "pdf:FOLDER" or "printer:NAME" as in the
// settings; else a printer the print service knows by that name; else a
// folder, taken from the current folder when relative.
host::PrintTarget commandLineTarget(const std::string& text);

// The application's printer for one run of the command: PDF files into the
// folder of the print target, or jobs sent to its printer. The workbook's
// folder may be told after the service is made (the workbook is opened
// later); it is read when the first job comes.
class PrintService : public RunPrinter {
 public:
  explicit PrintService(host::PrintTarget target) : target_(std::move(target)) {}

  void setWorkbookFolder(const std::filesystem::path& folder) { workbookFolder_ = folder; }
  const host::PrintTarget& target() const { return target_; }

  void print(const host::PrintJob& job) override;
  std::vector<PrintedOutput> finish() override;

 private:
  host::PrintTarget target_;
  std::filesystem::path workbookFolder_ = ".";
  std::unique_ptr<RunPrinter> printer_;
};

}  // namespace tallowin::print
