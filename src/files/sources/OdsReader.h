#pragma once

#include <string_view>

namespace tallowin::host {
class Workbook;
}

namespace tallowin::files {

namespace package {
class ZipReader;
}

// True when the package says it is an OpenDocument spreadsheet (its
// "mimetype" part, or a spreadsheet template's).
bool isOdsPackage(package::ZipReader& package);

// Reads an OpenDocument spreadsheet (.ods, as LibreOffice and WPS save it)
// into `into`: each table becomes a sheet of its name, each cell its value
// as Range.StoreValue stores it (numbers, texts, booleans, errors; a date
// or time as its serial number; a formula as its saved result). Throws
// FileError naming `fileName` when the package or its content.xml is
// damaged, encrypted, too large, declares a DTD, or holds data beyond the
// grid or kMaxSourceCells.
void readOds(std::string_view bytes, host::Workbook& into, std::string_view fileName);

// The same from the package's content.xml alone.
void readOdsContent(std::string_view contentXml, host::Workbook& into, std::string_view fileName);

}  // namespace tallowin::files
