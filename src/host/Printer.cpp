#include "host/Printer.h"

#include <fmt/format.h>

#include "host/Error.h"

namespace tallowin::host {

void checkPrintJob(const PrintJob& job) {
  if (job.sheetName.empty()) throw Error(kRefused, "打印任务没有指明工作表");
  if (job.copies < 1 || job.copies > kMaxCopies) {
    throw Error(kRefused, fmt::format("打印份数 {} 无效：应在 1 到 {} 之间", job.copies, kMaxCopies));
  }
}

const std::string& titleOf(const PrintJob& job) { return job.title.empty() ? job.sheetName : job.title; }

void RecordingPrinter::print(const PrintJob& job) {
  checkPrintJob(job);
  jobs_.push_back(job);
}

}  // namespace tallowin::host
