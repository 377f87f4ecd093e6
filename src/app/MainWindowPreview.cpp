// The window's print preview: opened for a sheet, closed when its sheet goes.
#include "app/MainWindow.h"

#include "host/Printer.h"
#include "host/Range.h"

namespace tallowin::app {

bool MainWindow::previewSheet(const std::string& name) {
  host::Workbook* book = session_.book();
  host::Worksheet* sheet = book ? book->Worksheets().find(name) : nullptr;
  if (!sheet) return false;
  bool opened = false;
  perform([&] {
    // The job as PrintOut makes it for the whole sheet: its print area or
    // what it holds, its page set-up as it stands.
    const host::PrintJob job = sheet->Cells().printJob();
    if (preview_) preview_->close();
    const std::string sheetName = sheet->Name();
    auto* preview = new PrintPreview(
        job,
        [this, sheetName] {
          perform([&] {
            host::Workbook* now = session_.book();
            if (host::Worksheet* printed = now ? now->Worksheets().find(sheetName) : nullptr)
              printed->Cells().PrintOut();
          });
        },
        this);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setProperty("sheet", QString::fromStdString(sheetName));
    preview->setProperty("sheetAddress", QVariant::fromValue(static_cast<void*>(sheet)));
    preview->setProperty("opening", session_.openings());
    preview_ = preview;
    preview->show();
    opened = true;
  });
  return opened;
}

void MainWindow::closePreviewOfGoneSheet() {
  if (!preview_) return;
  auto* shown = static_cast<host::Worksheet*>(preview_->property("sheetAddress").value<void*>());
  host::Workbook* book = session_.book();
  // The same workbook (not another opened since, which may lie where it
  // lay) and the same sheet in it.
  bool present = false;
  if (preview_->property("opening").toInt() == session_.openings())
    for (int i = 1; book && i <= book->Worksheets().Count(); ++i) present = present || &book->Worksheets(i) == shown;
  if (!present) {
    // Hidden at once, so it paints no page of the sheet that went; deleted
    // later, since this may run inside its own 打印 button's click.
    preview_->hide();
    preview_->deleteLater();
    preview_ = nullptr;
  }
}

}  // namespace tallowin::app
