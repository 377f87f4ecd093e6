#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tallowin::host {
class Workbook;
}

namespace tallowin::files {

// Reads an Excel 97-2003 workbook (.xls, BIFF5 and BIFF8) through the freexl
// library into `into`: each worksheet becomes a sheet of its name, each
// cell its value (a date or time as its serial number). freexl cannot read
// formulas and gives their cells as empty; the formula cells are found in
// the workbook stream itself and returned as notes the import dialog shows,
// one per sheet that has any. `bytes` are the file's content at `path`.
// Throws FileError naming `fileName` for a file that is damaged, encrypted,
// not a workbook, or holds more than kMaxSourceCells.
std::vector<std::string> readXls(const std::string& path, std::string_view bytes, host::Workbook& into,
                                 std::string_view fileName);

}  // namespace tallowin::files
