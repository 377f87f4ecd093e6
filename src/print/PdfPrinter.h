#pragma once

#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "print/JobRenderer.h"
#include "print/RunPrinter.h"

namespace tallowin::print {

class PdfDocument;
class RunPages;
class SafeFile;

// Prints into one PDF file per run: every job of the run appends its pages,
// in order (printing the whole class's growth charts gives one file with a
// page per student). The file is written safely into its folder (created
// when missing) and appears only at finish(), named after the first job's
// title (the report it holds, else its sheet) and the time it was printed:
// 试卷分_20261224-073005.pdf, with -2, -3, … when that name is taken; or
// with the one name given. The copies of a job are for paper: the file
// holds its pages once. Pages showing a chart are completed at finish(),
// each chart on the scale all its pages of the run need (RunPages).
class PdfPrinter : public RunPrinter {
 public:
  // Files named after the first job's title and the time, in `folder`.
  explicit PdfPrinter(std::filesystem::path folder);
  // One file of that name (replaced if it exists).
  static std::unique_ptr<PdfPrinter> toFile(const std::filesystem::path& file);
  ~PdfPrinter() override;

  void print(const host::PrintJob& job) override;
  std::vector<PrintedOutput> finish() override;

 private:
  std::filesystem::path folder_;
  std::optional<std::filesystem::path> file_;
  std::string stem_;
  PrintMoment moment_;
  std::unique_ptr<SafeFile> output_;
  std::unique_ptr<PdfDocument> document_;
  std::unique_ptr<RunPages> pages_;  // over document_
};

// The name of the file a run's first job gives: its title (any character a
// file name cannot hold replaced by "_") and the time,
// "成长图_20261224-073005".
std::string pdfStem(const std::string& title, const std::tm& when);

}  // namespace tallowin::print
