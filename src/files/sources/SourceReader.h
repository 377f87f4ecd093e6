#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/sources/SourceFormat.h"

namespace tallowin::host {
class Workbook;
}

namespace tallowin::files {

// What reading an import source found besides its cells.
struct SourceReport {
  SourceFormat format = SourceFormat::Xlsx;
  // Sentences for the import dialog about what could not be read as it is
  // (formulas of an .xlsx kept as their last value, a 1904 date system).
  std::vector<std::string> notes;
};

// Reads a file marks are imported from into `into` (a new, empty workbook),
// by the format its content shows (detectSourceFormat): .xlsx/.xlsm through
// readXlsx, .ods, .xls and .csv/.txt through the readers beside this file.
// `bytes` are the content of the file at `path`. Throws FileError naming the
// file when it cannot be read.
SourceReport readSource(std::string_view bytes, const std::string& path, host::Workbook& into);

}  // namespace tallowin::files
