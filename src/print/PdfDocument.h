#pragma once

#include <memory>
#include <string>

#include <cairo.h>

#include "print/MeasuringText.h"
#include "print/PaperSize.h"
#include "print/TextLayout.h"

namespace tallowin::print {

// A PDF being written to an open file, page by page, each page with its own
// paper. Text goes in with its fonts embedded and a Unicode map, so it
// extracts as written. Nothing is complete until finish().
class PdfDocument {
 public:
  // Writes to the file descriptor `fd`, which the caller keeps open until
  // finish() returned and closes itself.
  PdfDocument(int fd, const std::string& title);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // Starts a new page of that paper; the context's user units are points
  // from the page's top left corner.
  cairo_t* beginPage(const PaperSize& paper);
  cairo_t* cairo() { return cairo_; }
  TextLayout& text() { return *text_; }
  // A layout for measuring texts before their page begins, kept for all the
  // document's jobs: setting one up costs more than measuring a sheet.
  TextLayout& measuringText();
  int pages() const { return pages_; }
  // Closes the last page and writes the rest of the file; raises host::Error
  // when the file could not be written.
  void finish();

 private:
  static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length);

  int fd_;
  std::string title_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cairo_ = nullptr;
  std::unique_ptr<TextLayout> text_;
  std::unique_ptr<MeasuringText> measuring_;
  int pages_ = 0;
  bool finished_ = false;
  bool writeFailed_ = false;
};

}  // namespace tallowin::print
