#pragma once

#include <string_view>

#include "files/xlsx/SheetContext.h"

namespace tallowin::files::xlsx {

// The algorithm name we give a password read in the old 16-bit form of the
// `password` attribute. PasswordHash checks SHA-512 only, so such a sheet
// stays protected and no password unprotects it; it is written back as it
// was read.
inline constexpr std::string_view kLegacyPasswordAlgorithm = "legacy-16-bit";

// <sheetProtection> with every option the host keeps and the password's
// hash (never a password).
void writeSheetProtection(SheetWriteContext& context);
// Reads <sheetProtection> of a worksheet element and protects the sheet as
// it says; call it after everything else of the sheet is in place.
void readSheetProtection(const pugi::xml_node& worksheet, SheetReadContext& context);

}  // namespace tallowin::files::xlsx
