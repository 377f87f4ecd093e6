#pragma once

#include <cstddef>
#include <cstdint>

namespace tallowin::files::xlsx {

// Bounds on what a workbook file may make the reader unpack or build, so a
// damaged or hostile file is refused with a message instead of exhausting
// memory or time. The largest class workbook (997 students, a few dozen
// tests, eight sheets) is a few hundred thousand cells and a few MiB of XML.
struct XlsxLimits {
  std::size_t maxFileBytes = std::size_t{512} << 20U;  // the package as given
  std::size_t maxPartBytes = std::size_t{256} << 20U;  // one part, unpacked
  std::size_t maxTotalBytes = std::size_t{1} << 30U;   // all parts read, unpacked
  std::size_t maxParts = 10'000;                       // entries of the zip
  std::size_t maxSheets = 1'000;
  std::int64_t maxCells = 10'000'000;  // stored cells, all sheets together
  std::size_t maxStyles = 100'000;     // cell formats (cellXfs)
  std::size_t maxSharedStrings = 5'000'000;
  std::size_t maxValidations = 100'000;       // rules, all sheets together
  std::size_t maxAreasPerList = 10'000;       // areas of one sqref or print area
  std::size_t maxShapes = 10'000;             // shapes and controls, all sheets together
  std::size_t maxCellTextBytes = 32'767 * 4;  // the spreadsheet's 32,767 characters in UTF-8
};

}  // namespace tallowin::files::xlsx
