#pragma once

#include <vector>

#include "engine/Expr.h"
#include "engine/Grid.h"

namespace tallowin::engine {

class Workbook;

struct CellAt {
  SheetId sheet = kNoSheet;
  CellPos pos;
  bool operator==(const CellAt&) const = default;
};

// The formula cells that take part in a circular reference: each reads
// itself, at once (A1: =A1+1) or through other formulas, by the references
// its text names (FormulaReads; what OFFSET and INDIRECT compute is not
// followed). In tab order, then column by column. A file's reader keeps
// the stored values of these cells, as the spreadsheet leaves them with
// iteration off, instead of letting each show #REF!.
std::vector<CellAt> cellsInCycles(const Workbook& book);

}  // namespace tallowin::engine
