#pragma once

#include <string_view>

#include "files/sources/BiffSheets.h"

namespace tallowin::files {
class SourceSheet;
}

namespace tallowin::files::biff {

// Reads the cells of one worksheet, the substream from its BOF record at
// `sheet.start` to the matching EOF (charts in the sheet are substreams
// nested in it), into `into`, each as the value the file stores: numbers
// (NUMBER, RK, MULRK; a date is its serial number, time of day included),
// texts (LABEL, RSTRING, LABELSST through the shared strings), booleans and
// error values (BOOLERR), and a formula's last result as its FORMULA record
// stores it (a text result in the STRING record after it). Blank cells and
// the formulas themselves are passed over. Throws BiffError for a damaged
// substream.
void readBiffCells(std::string_view stream, const BiffSheet& sheet, const BiffWorkbook& book, SourceSheet& into);

}  // namespace tallowin::files::biff
