#include "print/PaperSize.h"

#include <array>
#include <utility>

#include "print/Units.h"

namespace tallowin::print {
namespace {

struct PaperRow {
  host::XlPaperSize size;
  double widthMm;
  double heightMm;
};

// Portrait sides of the papers the host knows (ISO 216, JIS B5, US Letter).
constexpr std::array<PaperRow, 5> kPapers{{
    {host::xlPaperA3, 297, 420},
    {host::xlPaperA4, 210, 297},
    {host::xlPaperA5, 148, 210},
    {host::xlPaperB5, 182, 257},
    {host::xlPaperLetter, 215.9, 279.4},
}};

}  // namespace

PaperSize paperSize(host::XlPaperSize size, host::XlPageOrientation orientation) {
  PaperSize paper{210 * kPointsPerMillimetre, 297 * kPointsPerMillimetre};  // A4 for a paper the host never sets
  for (const PaperRow& row : kPapers)
    if (row.size == size) paper = {row.widthMm * kPointsPerMillimetre, row.heightMm * kPointsPerMillimetre};
  if (orientation == host::xlLandscape) std::swap(paper.width, paper.height);
  return paper;
}

}  // namespace tallowin::print
