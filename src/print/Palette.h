#pragma once

namespace tallowin::print {

struct Rgb {
  double red = 0;
  double green = 0;
  double blue = 0;
  bool operator==(const Rgb&) const = default;
};

// The colour of a colour index of the spreadsheet's standard palette (1 to
// 56); automatic and any other index are black.
Rgb paletteColor(int colorIndex);

}  // namespace tallowin::print
