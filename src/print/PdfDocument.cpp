#include "print/PdfDocument.h"

#include <cairo-pdf.h>
#include <unistd.h>

#include <cerrno>

#include "host/Error.h"

namespace tallowin::print {

PdfDocument::PdfDocument(int fd, const std::string& title) : fd_(fd), title_(title) {}

PdfDocument::~PdfDocument() {
  measuring_.reset();
  text_.reset();
  if (cairo_) cairo_destroy(cairo_);
  if (surface_) cairo_surface_destroy(surface_);
}

cairo_status_t PdfDocument::write(void* closure, const unsigned char* data, unsigned int length) {
  auto* self = static_cast<PdfDocument*>(closure);
  while (length > 0) {
    const ssize_t written = ::write(self->fd_, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      self->writeFailed_ = true;
      return CAIRO_STATUS_WRITE_ERROR;
    }
    data += written;
    length -= static_cast<unsigned int>(written);
  }
  return CAIRO_STATUS_SUCCESS;
}

cairo_t* PdfDocument::beginPage(const PaperSize& paper) {
  if (!surface_) {
    surface_ = cairo_pdf_surface_create_for_stream(&PdfDocument::write, this, paper.width, paper.height);
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title_.c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Tallowin");
    cairo_ = cairo_create(surface_);
    text_ = std::make_unique<TextLayout>(cairo_);
  } else {
    cairo_show_page(cairo_);
    cairo_pdf_surface_set_size(surface_, paper.width, paper.height);
  }
  cairo_identity_matrix(cairo_);
  // A white sheet under everything: besides being the paper, it spares the
  // PDF surface from merging the outlines of thousands of small drawings
  // when it closes the page, as each then falls inside this one.
  cairo_set_source_rgb(cairo_, 1, 1, 1);
  cairo_paint(cairo_);
  text_->contextChanged();
  ++pages_;
  return cairo_;
}

TextLayout& PdfDocument::measuringText() {
  if (!measuring_) measuring_ = std::make_unique<MeasuringText>();
  return measuring_->text();
}

void PdfDocument::finish() {
  if (finished_) return;
  finished_ = true;
  if (!surface_) throw host::Error(host::kRefused, "没有可打印的页");
  cairo_show_page(cairo_);
  measuring_.reset();
  text_.reset();
  cairo_destroy(cairo_);
  cairo_ = nullptr;
  cairo_surface_finish(surface_);
  const cairo_status_t status = cairo_surface_status(surface_);
  if (writeFailed_ || status != CAIRO_STATUS_SUCCESS)
    throw host::Error(host::kRefused, std::string("无法写出打印文件：") +
                                          (writeFailed_ ? "磁盘已满或文件不可写" : cairo_status_to_string(status)));
}

}  // namespace tallowin::print
