#include "app/PreviewPage.h"

#include <cmath>
#include <memory>

#include <cairo.h>

#include "app/ScreenText.h"
#include "print/MeasuringText.h"
#include "print/PageSink.h"
#include "print/TextLayout.h"

namespace tallowin::app {
namespace {

// A page sink of one page, painted into a QImage's pixels. The context
// keeps the zoom as its base, so the painters' points land on pixels.
class ImagePage : public print::PageSink {
 public:
  explicit ImagePage(double pixelsPerPoint) : zoom_(pixelsPerPoint) {}
  ~ImagePage() override {
    if (cairo_) cairo_destroy(cairo_);
    if (surface_) cairo_surface_destroy(surface_);
  }

  cairo_t* beginPage(const print::PaperSize& paper, bool) override {
    const int width = std::max(1, static_cast<int>(std::lround(paper.width * zoom_)));
    const int height = std::max(1, static_cast<int>(std::lround(paper.height * zoom_)));
    image_ = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    image_.fill(Qt::white);
    surface_ = cairo_image_surface_create_for_data(image_.bits(), CAIRO_FORMAT_ARGB32, width, height,
                                                   static_cast<int>(image_.bytesPerLine()));
    cairo_ = cairo_create(surface_);
    cairo_scale(cairo_, zoom_, zoom_);
    text_ = &screenTextOn(cairo_);
    return cairo_;
  }
  cairo_t* cairo() override { return cairo_; }
  print::TextLayout& text() override { return *text_; }
  print::TextLayout& measuringText() override { return measuring_.text(); }
  void addChart(print::ChartOnPage chart) override {
    print::paintChartOnPage(cairo_, *text_, chart, chart.picture.ownScale());
    text_->contextChanged();
  }

  QImage finish() {
    if (surface_) cairo_surface_flush(surface_);
    return image_;
  }

 private:
  double zoom_;
  QImage image_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cairo_ = nullptr;
  print::TextLayout* text_ = nullptr;
  print::MeasuringText measuring_;
};

}  // namespace

QImage previewPage(const print::JobPages& pages, int index, double pixelsPerPoint) {
  ImagePage page(pixelsPerPoint);
  pages.paint(index, page);
  return page.finish().copy();
}

}  // namespace tallowin::app
