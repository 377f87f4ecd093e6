#pragma once

#include <memory>

#include <QImage>

#include "app/SheetGeometry.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace tallowin::print {
class TextLayout;
}

namespace tallowin::app {

// The cells a view shows, painted by the print painter (print::CellPainter,
// cairo and pango) into an image of the view's size, so the screen shows
// what prints: the same faces, number formats, alignment, wrapping and
// borders. Each pane (frozen rows and columns, the scrolled rest) is
// painted on its own, clipped to its place. Headings and the selection are
// the window's, drawn over it.
//
// One painter serves a view for as long as it lives: its fonts, looked up
// once, and its image, kept while the view keeps its size, since a view is
// painted again after every key and scroll.
class SheetImage {
 public:
  SheetImage();
  ~SheetImage();
  SheetImage(const SheetImage&) = delete;
  SheetImage& operator=(const SheetImage&) = delete;

  QImage paint(const host::Worksheet& sheet, const SheetGeometry& geometry);

 private:
  struct Cairo;
  std::unique_ptr<Cairo> cairo_;
  std::unique_ptr<print::TextLayout> text_;
};

}  // namespace tallowin::app
