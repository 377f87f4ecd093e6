#include "app/WindowPrinting.h"

#include <algorithm>

#include <QPrintDialog>
#include <QPrinter>

#include "host/Error.h"

namespace tallowin::app {

void WindowPrinter::print(const host::PrintJob& job) {
  host::checkPrintJob(job);
  if (!choice_ && !cancelled_) {
    choice_ = chooser_ ? chooser_(job) : PrintChoice{cli::PrintDestination{std::nullopt, target_}, 1};
    cancelled_ = !choice_;
    if (choice_) {
      printer_ = std::make_unique<cli::ModulePrinter>(choice_->destination);
      printer_->setWorkbookFolder(workbookFolder_);
    }
  }
  if (cancelled_) return;
  host::PrintJob asked = job;
  // The dialog's copies are for every job of the printing; a command that
  // asks for more keeps its own.
  asked.copies = std::max(job.copies, choice_->copies);
  printer_->print(asked);
}

std::vector<print::PrintedOutput> WindowPrinter::finish() {
  std::vector<print::PrintedOutput> printed = printer_ ? printer_->finish() : std::vector<print::PrintedOutput>{};
  printer_.reset();
  choice_.reset();
  cancelled_ = false;
  return printed;
}

std::optional<PrintChoice> askPrintDialog(QWidget* parent, const host::PrintJob& first) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QString::fromStdString(host::titleOf(first)));
  printer.setCopyCount(first.copies);
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle("打印");
  // Pages are laid out by the sheet's page set-up, so only where and how
  // many copies are asked.
  dialog.setOptions(QAbstractPrintDialog::PrintToFile);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  PrintChoice choice;
  choice.copies = std::clamp(printer.copyCount(), 1, host::kMaxCopies);
  if (!printer.outputFileName().isEmpty()) {
    choice.destination.file = std::filesystem::path(printer.outputFileName().toStdString());
  } else if (!printer.printerName().isEmpty()) {
    choice.destination.target =
        host::PrintTarget{host::PrintTarget::Kind::Printer, printer.printerName().toStdString()};
  } else {
    throw host::Error(host::kRefused, "没有可用的打印机：请在打印对话框中选择“打印到文件”，打印成 PDF 文件。");
  }
  return choice;
}

}  // namespace tallowin::app
