#pragma once

#include <string_view>

#include "files/xlsx/Limits.h"
#include "files/xlsx/Xlsx.h"

namespace tallowin::files::xlsx {

// readXlsx with bounds of the caller's choosing (tests prove the bounds
// hold without making files of hundreds of MiB).
XlsxReport readXlsxWithin(std::string_view bytes, host::Workbook& into, std::string_view name,
                          const XlsxLimits& limits);

}  // namespace tallowin::files::xlsx
