#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>
#include <QImage>

#include "host/Printer.h"
#include "print/JobRenderer.h"
#include "print/MeasuringText.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace tallowin::app {

// The pages of a sheet as its page set-up stands, one at a time, laid out
// and painted by the print module as they go to paper or PDF. The layout is
// made when the preview opens; each page is painted when it is shown, so
// the first page of a long report comes up at once. Not modal: the teacher
// may keep it open beside the sheet. 打印 hands the same job to the host's
// printer.
class PrintPreview : public QDialog {
 public:
  // Raises host::Error as PrintOut does (nothing to print).
  PrintPreview(const host::PrintJob& job, std::function<void()> print, QWidget* parent);
  ~PrintPreview() override;

  int pageCount() const { return pages_->count(); }
  int shownPage() const { return shown_; }  // from 0
  void showPage(int index);
  // What is drawn for the page shown, for tests and screenshots.
  const QImage& pageImage() const { return image_; }

 private:
  print::MeasuringText measuring_;
  std::unique_ptr<print::JobPages> pages_;
  std::function<void()> print_;
  QScrollArea* scroll_;
  QLabel* page_;
  QLabel* where_;
  QPushButton* previous_;
  QPushButton* next_;
  QImage image_;
  int shown_ = 0;
};

}  // namespace tallowin::app
