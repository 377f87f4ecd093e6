#pragma once

#include "host/Constants.h"

namespace tallowin::print {

// A sheet of paper as it lies in the printer: width and height in points,
// the orientation already applied.
struct PaperSize {
  double width = 0;
  double height = 0;
  bool operator==(const PaperSize&) const = default;
};

// The paper of a page set-up; landscape swaps the sides.
PaperSize paperSize(host::XlPaperSize size, host::XlPageOrientation orientation);

}  // namespace tallowin::print
