#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Grid.h"

namespace tallowin::files {

// What the workbook stream of an .xls file says about each sheet that the
// freexl library does not tell: where its formula cells are (freexl gives
// them as empty cells) and the size its DIMENSIONS record declares. One
// entry per BOUNDSHEET record, in the order of the workbook's tabs.
struct BiffSheet {
  std::string name;  // UTF-8 for Excel 97 and later files, empty for older ones
  bool isWorksheet = false;
  std::int64_t formulaCells = 0;
  std::vector<engine::CellPos> firstFormulaCells;  // the first few, from 1
  std::int64_t declaredRows = 0;                   // from DIMENSIONS, 0 when it has none
  std::int64_t declaredCols = 0;
};

// How many formula cells per sheet are listed in firstFormulaCells.
inline constexpr std::size_t kListedFormulaCells = 3;

// Walks the BIFF records of the "Workbook" (or "Book") stream. Damaged or
// truncated records end the walk; what was read up to there is returned.
std::vector<BiffSheet> scanBiffSheets(std::string_view workbookStream);

}  // namespace tallowin::files
