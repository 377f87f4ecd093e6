#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "print/RunPages.h"
#include "print/RunPrinter.h"

namespace tallowin::print {

// Sends each job to a printer of the system's print service (CUPS) as a
// PDF of its pages, with the job's copies and collation. A job goes out as
// soon as it is printed, unless a page of the run shows a chart: then the
// run's jobs wait for finish(), so that the chart prints on one scale on all
// their pages (RunPages). A printer the service does not know, or one that
// refuses the job, is the host's error 1004 with a clear text; nothing is
// then printed.
class CupsPrinter : public RunPrinter {
 public:
  explicit CupsPrinter(std::string name) : name_(std::move(name)) {}

  void print(const host::PrintJob& job) override;
  std::vector<PrintedOutput> finish() override;

 private:
  // A job laid out and waiting to be sent: its pages among the run's.
  struct WaitingJob {
    std::string title;
    int copies;
    bool collate;
    std::size_t firstPage;
    std::size_t pages;
  };
  void sendWaiting();
  void send(const WaitingJob& job);

  std::string name_;
  RunPages pages_{nullptr};
  std::vector<WaitingJob> waiting_;
  std::vector<PrintedOutput> sent_;
};

// Whether the print service knows a printer of that name.
bool printerExists(const std::string& name);

}  // namespace tallowin::print
