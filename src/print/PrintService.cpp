#include "print/PrintService.h"

#include <optional>

#include "print/CupsPrinter.h"
#include "print/PdfPrinter.h"

namespace tallowin::print {

std::filesystem::path printFolder(const std::string& place, const std::filesystem::path& workbookFolder) {
  const std::filesystem::path base = workbookFolder.empty() ? std::filesystem::path(".") : workbookFolder;
  if (place == ".") return base / kPrintFolderName;
  const std::filesystem::path folder(place);
  return folder.is_absolute() ? folder : base / folder;
}

host::PrintTarget commandLineTarget(const std::string& text) {
  if (const std::optional<host::PrintTarget> target = host::parsePrintTarget(text)) {
    if (target->kind == host::PrintTarget::Kind::Printer) return *target;
    return {host::PrintTarget::Kind::PdfFolder, std::filesystem::absolute(target->place).string()};
  }
  if (!text.empty() && text.find('/') == std::string::npos && !std::filesystem::is_directory(text) &&
      printerExists(text))
    return {host::PrintTarget::Kind::Printer, text};
  return {host::PrintTarget::Kind::PdfFolder, std::filesystem::absolute(text.empty() ? "." : text).string()};
}

void PrintService::print(const host::PrintJob& job) {
  if (!printer_) {
    if (target_.kind == host::PrintTarget::Kind::Printer)
      printer_ = std::make_unique<CupsPrinter>(target_.place);
    else
      printer_ = std::make_unique<PdfPrinter>(printFolder(target_.place, workbookFolder_));
  }
  printer_->print(job);
}

std::vector<PrintedOutput> PrintService::finish() {
  return printer_ ? printer_->finish() : std::vector<PrintedOutput>{};
}

}  // namespace tallowin::print
