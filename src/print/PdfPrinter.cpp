#include "print/PdfPrinter.h"

#include <chrono>
#include <ctime>

#include <fmt/format.h>

#include "print/PdfDocument.h"
#include "print/RunPages.h"
#include "print/SafeFile.h"

namespace tallowin::print {

std::string pdfStem(const std::string& title, const std::tm& when) {
  std::string name;
  for (char c : title) {
    const auto byte = static_cast<unsigned char>(c);
    name.push_back(byte < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
                           c == '>' || c == '|'
                       ? '_'
                       : c);
  }
  if (!name.empty() && name.front() == '.') name.front() = '_';
  return fmt::format("{}_{:04}{:02}{:02}-{:02}{:02}{:02}", name, when.tm_year + 1900, when.tm_mon + 1, when.tm_mday,
                     when.tm_hour, when.tm_min, when.tm_sec);
}

PdfPrinter::PdfPrinter(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::unique_ptr<PdfPrinter> PdfPrinter::toFile(const std::filesystem::path& file) {
  const std::filesystem::path absolute = std::filesystem::absolute(file);
  auto printer = std::make_unique<PdfPrinter>(absolute.parent_path());
  printer->file_ = absolute;
  return printer;
}

PdfPrinter::~PdfPrinter() = default;

void PdfPrinter::print(const host::PrintJob& job) {
  host::checkPrintJob(job);
  if (!document_) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    stem_ = pdfStem(host::titleOf(job), local);
    moment_ = printMomentNow();
    output_ = std::make_unique<SafeFile>(folder_);
    document_ = std::make_unique<PdfDocument>(output_->fd(), host::titleOf(job));
    pages_ = std::make_unique<RunPages>(document_.get());
  }
  renderJob(job, *pages_, moment_);
}

std::vector<PrintedOutput> PdfPrinter::finish() {
  if (!document_) return {};
  // Whatever happens below, the next job starts a new file.
  std::unique_ptr<SafeFile> output = std::move(output_);
  std::unique_ptr<PdfDocument> document = std::move(document_);
  std::unique_ptr<RunPages> pages = std::move(pages_);
  pages->replay(*document, 0, pages->waiting());
  pages.reset();
  if (document->pages() == 0) return {};
  document->finish();
  PrintedOutput printed;
  printed.pages = document->pages();
  printed.file = file_ ? output->commitReplacing(*file_) : output->commitAsNew(stem_, ".pdf");
  return {printed};
}

}  // namespace tallowin::print
