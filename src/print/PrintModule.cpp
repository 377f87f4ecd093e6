// The entry of the print module: the printers of PdfPrinter.h and
// PrintService.h, made for a front end that knows only RunPrinter.
#include "print/PrintModule.h"

#include "print/PdfPrinter.h"
#include "print/PrintService.h"

namespace tallowin::print {
namespace {

class PrintersModule final : public PrintModule {
 public:
  std::unique_ptr<RunPrinter> fileWriter(const std::filesystem::path& file) const override {
    return PdfPrinter::toFile(file);
  }
  std::unique_ptr<RunPrinter> targetPrinter(const host::PrintTarget& target,
                                            const std::filesystem::path& workbookFolder) const override {
    auto service = std::make_unique<PrintService>(target);
    service->setWorkbookFolder(workbookFolder);
    return service;
  }
  host::PrintTarget commandLineTarget(const std::string& text) const override { return print::commandLineTarget(text); }
};

}  // namespace
}  // namespace tallowin::print

extern "C" const tallowin::print::PrintModule* tallowin_print_module() {
  static const tallowin::print::PrintersModule module;
  return &module;
}
