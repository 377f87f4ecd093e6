#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/Value.h"

namespace tallowin::host {
class Workbook;
class Worksheet;
}  // namespace tallowin::host

namespace tallowin::files {

// A sheet name taken from a file (a table's name, a file name) made one the
// workbook accepts: characters a sheet name may not hold become "_", quotes
// at the ends go, at most 31 characters, and "Sheet1" for nothing left.
std::string acceptableSheetName(std::string_view wanted);

// The workbook being filled from one source file: its new sheets get names
// the workbook accepts (acceptableSheetName, then " (2)", " (3)", … for a
// name taken), and together they stay within kMaxSourceSheets and
// kMaxSourceCells, or the file is refused.
class SourceWorkbook {
 public:
  SourceWorkbook(host::Workbook& book, std::string_view fileName);

  host::Worksheet& addSheet(std::string_view wantedName);
  // Refuses the file when `cells` more cells would exceed the bound.
  void takeCells(std::int64_t cells);
  const std::string& fileName() const { return fileName_; }

 private:
  std::string uniqueName(std::string_view wantedName);

  host::Workbook& book_;
  std::string fileName_;
  std::set<std::string> taken_;            // caseless keys of the sheet names
  std::map<std::string, int> lastSuffix_;  // by caseless base name: the last n of " (n)" given
  int sheetsLeft_;
  std::int64_t cellsLeft_;
};

// One new sheet of the source workbook that receives the values of a source
// sheet as Range.StoreValue stores them: values only, never formulas, and an
// empty value or empty text stores no cell. Rows and columns count from 1
// and are 64-bit, so a repeat count read from a file cannot wrap; a value
// outside the grid refuses the file.
class SourceSheet {
 public:
  SourceSheet(SourceWorkbook& book, std::string_view wantedName);

  void put(std::int64_t row, std::int64_t col, const engine::Value& value);
  // The same value in each cell of `rows` rows and `cols` columns from (row, col).
  void fill(std::int64_t row, std::int64_t col, std::int64_t rows, std::int64_t cols, const engine::Value& value);

  host::Worksheet& worksheet() const { return sheet_; }

 private:
  [[noreturn]] void failOutsideGrid() const;

  SourceWorkbook& book_;
  host::Worksheet& sheet_;
};

}  // namespace tallowin::files
