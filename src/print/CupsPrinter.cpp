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

  // The pages go to the service as a PDF in a private temporary file,
  // removed once the service has read it.
  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) folder = ".";
  SafeFile spool(folder);
  int pages = 0;
  {
    PdfDocument document(spool.fd(), host::titleOf(job));
    pages = renderJob(job, document, printMomentNow());
    if (pages == 0) return;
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
  const int id = cupsPrintFile(name_.c_str(), file.c_str(), host::titleOf(job).c_str(), count, options);
  cupsFreeOptions(count, options);
  if (id == 0) throw host::Error(host::kRefused, "打印机“" + name_ + "”没有接受打印任务：" + cupsLastErrorString());
  sent_.push_back({{}, name_, pages * job.copies});
}

std::vector<PrintedOutput> CupsPrinter::finish() { return std::exchange(sent_, {}); }

}  // namespace tallowin::print
