#pragma once

#include <memory>

#include <cairo.h>

#include "print/TextLayout.h"

namespace tallowin::print {

// A text layout for measuring texts outside any page, in points: on a
// context of its own, without scale, over a one-pixel image.
class MeasuringText {
 public:
  MeasuringText();
  ~MeasuringText();
  MeasuringText(const MeasuringText&) = delete;
  MeasuringText& operator=(const MeasuringText&) = delete;

  TextLayout& text() { return *text_; }

 private:
  cairo_surface_t* surface_;
  cairo_t* cairo_;
  std::unique_ptr<TextLayout> text_;
};

}  // namespace tallowin::print
