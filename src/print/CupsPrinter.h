#pragma once

#include <string>
#include <vector>

#include "print/RunPrinter.h"

namespace tallowin::print {

// Sends each job to a printer of the system's print service (CUPS) as a
// PDF of its pages, with the job's copies and collation. A printer the
// service does not know, or one that refuses the job, is the host's error
// 1004 with a clear text; nothing is then printed.
class CupsPrinter : public RunPrinter {
 public:
  explicit CupsPrinter(std::string name) : name_(std::move(name)) {}

  void print(const host::PrintJob& job) override;
  std::vector<PrintedOutput> finish() override;

 private:
  std::string name_;
  std::vector<PrintedOutput> sent_;
};

// Whether the print service knows a printer of that name.
bool printerExists(const std::string& name);

}  // namespace tallowin::print
