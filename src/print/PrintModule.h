#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "host/PrintTarget.h"
#include "print/RunPrinter.h"

namespace tallowin::print {

// Printing as a module of its own (cairo, pango and CUPS with everything
// they bring), so that a front end loads it only when a command prints.
// A front end reaches it through one function, tallowin_print_module(), and
// knows the printers it makes only as RunPrinters.
class PrintModule {
 public:
  virtual ~PrintModule() = default;

  // Printing into the one PDF file of that name (replaced if it exists).
  virtual std::unique_ptr<RunPrinter> fileWriter(const std::filesystem::path& file) const = 0;
  // Printing to a print target: PDF files into its folder (a relative one
  // taken from the workbook's folder), or jobs sent to its printer.
  virtual std::unique_ptr<RunPrinter> targetPrinter(const host::PrintTarget& target,
                                                    const std::filesystem::path& workbookFolder) const = 0;
  // The print target a command line names (see commandLineTarget).
  virtual host::PrintTarget commandLineTarget(const std::string& text) const = 0;
};

// The file the module is built as and the name of its entry.
inline constexpr const char* kPrintModuleFile = "tallowin-print.so";
inline constexpr const char* kPrintModuleEntry = "tallowin_print_module";

}  // namespace tallowin::print

extern "C" const tallowin::print::PrintModule* tallowin_print_module();
