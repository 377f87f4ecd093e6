#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tallowin::host {
class Workbook;
}

namespace tallowin::files {

// Reads an Excel workbook of the 97-2003 format (.xls: BIFF8, and the BIFF5
// of Excel 5 and 95) into `into`: each worksheet becomes a sheet of its
// name, in the order of the tabs, each cell its value as the file stores it
// (a date or time as its serial number, a formula cell as its last result);
// charts, macro sheets and modules are left out. `bytes` are the file's
// content. Returns sentences for the import dialog (a workbook in the 1904
// date system). Throws FileError naming `fileName` for a file that is
// damaged, protected by a password, not a workbook, or holds more than
// kMaxSourceCells.
std::vector<std::string> readXls(std::string_view bytes, host::Workbook& into, std::string_view fileName);

// The same from the workbook stream itself, as a compound file holds it
// under `streamName` ("Workbook" or "Book").
std::vector<std::string> readXlsStream(std::string_view stream, std::string_view streamName, host::Workbook& into,
                                       std::string_view fileName);

}  // namespace tallowin::files
