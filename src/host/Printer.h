#pragma once

#include <string>
#include <vector>

namespace tallowin::host {

// One request to print a sheet. The page set-up travels as a summary text for
// now; the object model's page set-up type takes its place when it exists.
struct PrintJob {
  std::string sheetName;
  int copies = 1;
  bool collate = true;
  std::string pageSetupSummary;

  bool operator==(const PrintJob&) const = default;
};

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
