#pragma once

#include <QImage>

#include "app/SheetGeometry.h"

namespace tallowin::app {

// The cells a view shows, painted by the print painter (print::CellPainter,
// cairo and pango) into an image of the view's size, so the screen shows
// what prints: the same faces, number formats, alignment, wrapping and
// borders. Each pane (frozen rows and columns, the scrolled rest) is
// painted on its own, clipped to its place. Headings and the selection are
// the window's, drawn over it.
QImage paintCells(const host::Worksheet& sheet, const SheetGeometry& geometry);

}  // namespace tallowin::app
