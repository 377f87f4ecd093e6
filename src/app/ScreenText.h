#pragma once

#include <cairo.h>

#include "print/TextLayout.h"

namespace tallowin::app {

// One text layout for everything the window paints, set on the context of
// the paint at hand. A layout made afresh brings a font map of its own,
// which looks every font up again and starts a thread to read the font
// configuration: more than a whole repaint otherwise costs. The window
// paints on one thread, one picture at a time.
print::TextLayout& screenTextOn(cairo_t* cairo);

}  // namespace tallowin::app
