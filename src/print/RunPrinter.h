#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/Printer.h"

namespace tallowin::print {

// What one run printed: a PDF file written, or a job sent to a printer.
struct PrintedOutput {
  std::filesystem::path file;  // the PDF, when printing went to a folder
  std::string printer;         // the printer, when it went to one
  int pages = 0;
  bool operator==(const PrintedOutput&) const = default;
};

// A printer that serves one run of the command: the jobs of the run are laid
// out as they come (their cells are read at once), and finish() completes
// what the run printed, after its last job; pages that show a chart are
// completed only then, on the scale the whole run needs.
class RunPrinter : public host::Printer {
 public:
  // Completes the run's output and tells what it was; raises host::Error
  // when a file cannot be written. Jobs after it start a new output.
  virtual std::vector<PrintedOutput> finish() = 0;
};

}  // namespace tallowin::print
