#pragma once

#include <string>
#include <string_view>

#include "host/Host.h"

namespace tallowin::cli {

// A cell or range named on the command line as SHEET!A1 or SHEET!A1:D9, the
// sheet by its own name (试卷分!C3). Raises UsageError for text of another
// shape, and host::Error (9) for a sheet the workbook does not have.
struct CellArgument {
  std::string sheet;
  std::string address;
};
CellArgument parseCellArgument(std::string_view text);
host::Range resolve(host::Workbook& book, const CellArgument& cell);

}  // namespace tallowin::cli
