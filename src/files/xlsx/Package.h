#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "files/package/ZipReader.h"
#include "files/package/ZipWriter.h"
#include "files/xlsx/Limits.h"

namespace tallowin::files::xlsx {

// The parts of a workbook's package, written through package::ZipWriter;
// a part that cannot be packed is a FileError in the workbook's terms
// ("无法保存工作簿“班级.xlsx”：…").
class PackageWriter {
 public:
  // `level`: 1 fastest .. 9 smallest; 0 stores the parts.
  PackageWriter(std::string bookName, int level);
  // `name` without a leading slash ("xl/workbook.xml").
  void add(std::string name, std::string data);
  // The part goes in at `position` among the parts added so far.
  void insert(std::size_t position, std::string name, std::string data);
  // The zip's bytes; throws FileError when a part cannot be packed.
  std::string finish();

 private:
  std::string bookName_;
  package::ZipWriter zip_;
};

// The parts of a workbook's package, read through package::ZipReader
// within the workbook's limits; what it refuses is a FileError in the
// workbook's terms ("无法读取工作簿“班级.xlsx”：缺少部件 …").
// Part names are matched without regard to ASCII case, as packages require.
class PackageReader {
 public:
  // Throws FileError when the bytes are not a readable zip.
  PackageReader(std::string_view bytes, std::string fileName, const XlsxLimits& limits);

  bool has(std::string_view partName) const;
  // The part's bytes; throws FileError when it is missing, damaged or too large.
  std::string read(std::string_view partName);
  // Every entry of the zip, as stored.
  const std::vector<std::string>& partNames() const { return zip_.partNames(); }
  const std::string& fileName() const { return fileName_; }

 private:
  std::string fileName_;
  package::ZipReader zip_;
};

}  // namespace tallowin::files::xlsx
