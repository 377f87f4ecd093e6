#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "cli/ModuleServices.h"
#include "host/PrintTarget.h"
#include "print/RunPrinter.h"

class QWidget;

namespace tallowin::app {

// Where the teacher sends what is printed, and how many copies.
struct PrintChoice {
  cli::PrintDestination destination;
  int copies = 1;
};

// Asked at the first job of a printing (the sheet from 文件/打印, or the
// first report a command prints): the teacher's choice, or nothing when
// the teacher cancels.
using PrintChooser = std::function<std::optional<PrintChoice>(const host::PrintJob& first)>;

// The window's printer: the print module's, loaded at the first job as the
// command line loads it, sending one printing's jobs where the teacher
// chose in the print dialog; without a chooser (a replay) they go to the
// settings' print target, as on the command line. A printing the teacher
// cancelled prints none of its jobs. finish() ends a printing.
class WindowPrinter final : public print::RunPrinter {
 public:
  explicit WindowPrinter(host::PrintTarget target) : target_(std::move(target)) {}

  void setWorkbookFolder(const std::filesystem::path& folder) { workbookFolder_ = folder; }
  void setChooser(PrintChooser chooser) { chooser_ = std::move(chooser); }

  void print(const host::PrintJob& job) override;
  std::vector<print::PrintedOutput> finish() override;

 private:
  host::PrintTarget target_;
  std::filesystem::path workbookFolder_ = ".";
  PrintChooser chooser_;
  std::optional<PrintChoice> choice_;  // this printing's, once asked
  bool cancelled_ = false;
  std::unique_ptr<cli::ModulePrinter> printer_;
};

// The system's print dialog over `parent`: a printer of CUPS, or a PDF file
// ("打印到文件"), and the number of copies.
std::optional<PrintChoice> askPrintDialog(QWidget* parent, const host::PrintJob& first);

}  // namespace tallowin::app
