#pragma once

namespace tallowin::print {

// Lengths on paper are points (1/72 inch), as cairo's PDF surface and the
// page set-up count them.
inline constexpr double kPointsPerInch = 72.0;
inline constexpr double kPointsPerMillimetre = kPointsPerInch / 25.4;

// Points taken by a column `width` characters of the default font wide:
// seven pixels a character and five of padding at 96 pixels to the inch, as
// the spreadsheet lays columns out (the default 8.43 is 48 pixels, 36 points).
// A hidden column (width 0) takes none.
inline double columnWidthPoints(double width) { return width <= 0 ? 0 : (width * 7 + 5) * 0.75; }

}  // namespace tallowin::print
