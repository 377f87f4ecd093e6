#pragma once

#include <string>
#include <string_view>

#include "host/Host.h"

namespace tallowin::cli {

// A cell or range named on the command line as SHEET!A1 or SHEET!A1:D9, the
// sheet by its own name (试卷分!C3). Raises UsageError for text of another
// shape or an address outside the sheet's grid (XFE1, A1048577), and, from
// resolve(), for a sheet the workbook does not have: all are slips on the
// command line, not host errors.
struct CellArgument {
  std::string sheet;
  std::string address;
};
CellArgument parseCellArgument(std::string_view text);
host::Range resolve(host::Workbook& book, const CellArgument& cell);

// The workbook's sheet named on the command line; raises UsageError when it
// has none of that name.
host::Worksheet& namedSheet(host::Workbook& book, const std::string& name);

}  // namespace tallowin::cli
