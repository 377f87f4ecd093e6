#pragma once

// What every workbook read from an import source must be, whatever the
// bytes were: sheets whose cells hold values only (finite numbers, texts of
// valid UTF-8 within the length bound), never formulas or empty entries,
// within the bound on cells. A breach aborts the fuzz target, naming it.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/Grid.h"
#include "engine/TextUtil.h"
#include "files/sources/SourceLimits.h"
#include "host/Application.h"

namespace tallowin::fuzz {

[[noreturn]] inline void failCheck(const char* target, const char* what) {
  std::fprintf(stderr, "%s: %s\n", target, what);
  std::abort();
}

inline void checkSourceBook(host::Workbook& book, const char* target) {
  const auto fail = [target](const char* what) { failCheck(target, what); };
  if (book.Worksheets().Count() < 1) fail("a workbook read to no sheet");
  std::int64_t cells = 0;
  for (int i = 1; i <= book.Worksheets().Count(); ++i) {
    const engine::Sheet& sheet = book.Worksheets(i).engine();
    if (!engine::isValidUtf8(book.Worksheets(i).Name())) fail("a sheet name that is not UTF-8");
    const auto used = sheet.usedArea();
    if (!used) continue;
    if (!engine::isValidArea(*used)) fail("cells outside the grid");
    sheet.forEachCell(*used, [&](engine::CellPos, const engine::Cell& cell) {
      ++cells;
      if (cell.formula) fail("a cell was stored as a formula");
      if (cell.value.isEmpty() || (cell.value.isText() && cell.value.asText().empty()))
        fail("an empty cell was stored");
      if (cell.value.isNumber() && !std::isfinite(cell.value.asNumber())) fail("a number that is none");
      if (cell.value.isText() && !engine::isValidUtf8(cell.value.asText())) fail("a text that is not UTF-8");
      if (cell.value.isText() && cell.value.asText().size() > files::kMaxCellTextBytes) fail("a text too long");
    });
  }
  if (cells > files::kMaxSourceCells) fail("more cells than the bound");
}

}  // namespace tallowin::fuzz
