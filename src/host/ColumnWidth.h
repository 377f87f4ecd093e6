#pragma once

namespace tallowin::host {

// Points taken by a column `width` characters of the default font wide:
// seven pixels a character and five of padding at 96 pixels to the inch, as
// the spreadsheet lays columns out (the default 8.43 is 64 pixels, 48
// points). A hidden column (width 0) takes none. Pages, shapes' anchors and
// the sheets' own layout all measure columns with it.
inline double columnWidthPoints(double width) { return width <= 0 ? 0 : (width * 7 + 5) * 0.75; }

}  // namespace tallowin::host
