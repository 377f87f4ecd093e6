#include "print/MeasuringText.h"

namespace tallowin::print {

MeasuringText::MeasuringText()
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1)),
      cairo_(cairo_create(surface_)),
      text_(std::make_unique<TextLayout>(cairo_)) {}

MeasuringText::~MeasuringText() {
  text_.reset();
  cairo_destroy(cairo_);
  cairo_surface_destroy(surface_);
}

}  // namespace tallowin::print
