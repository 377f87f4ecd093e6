#pragma once

#include <string>
#include <vector>

#include "engine/Grid.h"
#include "host/PageSetup.h"

namespace tallowin::host {

class Worksheet;

// One request to print a sheet: what a renderer needs to lay its pages out.
// The page set-up is a copy taken when the job was made, so changing the
// sheet's set-up afterwards does not change the job; the cells (and the
// shapes over them) are read from the sheet when the job is printed, which
// is at once: print() returns when the pages are laid out.
struct PrintJob {
  std::string sheetName;
  int copies = 1;
  bool collate = true;
  // One line for a log or a printer's queue: paper, orientation, scale.
  std::string pageSetupSummary;
  host::Worksheet* sheet = nullptr;
  PageSetupValues pageSetup{};
  // The cells to print, in order; each area starts on a new page.
  std::vector<engine::Area> areas{};
  // What the job is called: the report it holds, which may be laid out on a
  // sheet of another name (the score reports on 报表). A PDF file is named
  // after it and a printer's queue shows it; empty for the sheet's name.
  std::string title{};

  bool operator==(const PrintJob&) const = default;
};

// The job's title, or its sheet's name when it has none.
const std::string& titleOf(const PrintJob& job);

// The most copies one job may ask for, as the print dialog allows.
inline constexpr int kMaxCopies = 32767;

// Raises host::Error (kRefused) for a job without a sheet name or with a
// number of copies outside 1..kMaxCopies. Every Printer checks its jobs so.
void checkPrintJob(const PrintJob& job);

// Where printed sheets go: PDF files in a folder or a real printer, as the
// settings say.
class Printer {
 public:
  virtual ~Printer() = default;
  virtual void print(const PrintJob& job) = 0;
};

// Prints nothing (after checking the job).
class NullPrinter : public Printer {
 public:
  void print(const PrintJob& job) override { checkPrintJob(job); }
};

// Records the jobs it is given, for tests.
class RecordingPrinter : public Printer {
 public:
  void print(const PrintJob& job) override;
  const std::vector<PrintJob>& jobs() const { return jobs_; }

 private:
  std::vector<PrintJob> jobs_;
};

}  // namespace tallowin::host
