#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Format.h"
#include "engine/Grid.h"
#include "files/xlsx/SheetContext.h"
#include "files/xlsx/XmlReader.h"

namespace tallowin::files::xlsx {

// The worksheet part of one sheet, its elements in the file format's order
// (WorksheetOrder.h).
std::string writeWorksheet(SheetWriteContext& context);

// A column's name ("AB"), at most three letters.
struct ColumnLetters {
  char text[3] = {};
  std::uint8_t size = 0;  // 0 until made
};

// What every sheet's reading shares: the formats by cellXfs index, the
// shared strings, and the counts of cells and formulas read so far (all
// sheets).
struct CellSources {
  const std::vector<engine::StyleId>& styles;
  const std::vector<std::string>& strings;
  std::int64_t cellsRead = 0;
  std::int64_t formulasRead = 0;  // formula cells stored, of all sheets
  // Column letters by column number ("AB" at 28), made as cells name them.
  std::vector<ColumnLetters> columnLetters;
};

// Reads the cells, rows and columns of a worksheet element into the sheet,
// and notes the elements the host does not model. Formulas are parsed here,
// so every sheet must exist first. It changes nothing but its own sheet and
// the context's report; the caller tells the workbook its content changed
// once all are read.
// The cells come from the part's cut-out <sheetData> (XmlPart::worksheet).
// Returns the cells whose stored results the caller is to keep
// (engine::KeptResults::keep) once every sheet is read.
std::vector<engine::Area> readWorksheetContents(const XmlPart& part, SheetReadContext& context, CellSources& sources);

}  // namespace tallowin::files::xlsx
