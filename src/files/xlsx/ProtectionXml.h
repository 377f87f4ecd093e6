#pragma once

#include <optional>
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
// The protection <sheetProtection> of a worksheet element gives the sheet;
// nullopt for none. The caller puts it on the sheet once everything else is
// in place (a protected sheet refuses shapes and validations).
std::optional<host::SheetProtection> readSheetProtection(const pugi::xml_node& worksheet, SheetReadContext& context);

}  // namespace tallowin::files::xlsx
