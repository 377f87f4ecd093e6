#include "print/CupsPrinter.h"

#include <cups/cups.h>

#include <filesystem>
#include <system_error>
#include <utility>

#include "host/Error.h"
#include "print/JobRenderer.h"
#include "print/PdfDocument.h"
#include "print/SafeFile.h"

namespace tallowin::print {

bool printerExists(const std::string& name) {
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.c_str(), nullptr);
  if (!dest) return false;
  cupsFreeDests(1, dest);
  return true;
}

void CupsPrinter::print(const host::PrintJob& job) {
  host::checkPrintJob(job);
  if (!printerExists(name_))
    throw host::Error(host::kRefused, "找不到打印机“" + name_ + "”：请检查打印设置中的打印机名称，或改为打印到文件夹");
  const std::size_t first = pages_.waiting();
  const int pages = renderJob(job, pages_, printMomentNow());
  if (pages == 0) return;
  waiting_.push_back({host::titleOf(job), job.copies, job.collate, first, static_cast<std::size_t>(pages)});
  if (!pages_.chartsWaiting()) sendWaiting();
}

std::vector<PrintedOutput> CupsPrinter::finish() {
  sendWaiting();
  return std::exchange(sent_, {});
}

// Whatever is sent or fails, the next job starts a new run.
void CupsPrinter::sendWaiting() {
  const std::vector<WaitingJob> jobs = std::exchange(waiting_, {});
  struct Clear {
    RunPages& pages;
    ~Clear() { pages.clear(); }
  } clear{pages_};
  for (const WaitingJob& job : jobs) send(job);
}

// The pages go to the service as a PDF in a private temporary file, removed
// once the service has read it.
void CupsPrinter::send(const WaitingJob& job) {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) folder = ".";
  SafeFile spool(folder);
  {
    PdfDocument document(spool.fd(), job.title);
    pages_.replay(document, job.firstPage, job.pages);
    document.finish();
  }
  const std::filesystem::path& file = spool.closeForReading();

  cups_option_t* options = nullptr;
  int count = 0;
  count = cupsAddOption("copies", std::to_string(job.copies).c_str(), count, &options);
  count = cupsAddOption("collate", job.collate ? "true" : "false", count, &options);
  count = cupsAddOption("multiple-document-handling",
                        job.collate ? "separate-documents-collated-copies" : "separate-documents-uncollated-copies",
                        count, &options);
  const int id = cupsPrintFile(name_.c_str(), file.c_str(), job.title.c_str(), count, options);
  cupsFreeOptions(count, options);
  if (id == 0) throw host::Error(host::kRefused, "打印机“" + name_ + "”没有接受打印任务：" + cupsLastErrorString());
  sent_.push_back({{}, name_, static_cast<int>(job.pages) * job.copies});
}

}  // namespace tallowin::print
