#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/xlsx/Limits.h"

namespace tallowin::files::xlsx {

// Writes the parts of a package into one zip, in the order they were added,
// each deflated at `level` (1 fastest .. 9 smallest; 0 stores them) and
// stamped with one fixed time, so the same parts always give the same bytes.
class PackageWriter {
 public:
  PackageWriter(std::string bookName, int level);
  ~PackageWriter();
  PackageWriter(const PackageWriter&) = delete;
  PackageWriter& operator=(const PackageWriter&) = delete;
  // `name` without a leading slash ("xl/workbook.xml").
  void add(std::string name, std::string data);
  // The part goes in at `position` among the parts added so far (parts
  // written later may have to come first in the zip).
  void insert(std::size_t position, std::string name, std::string data);
  // The zip's bytes; throws FileError when a part cannot be packed.
  std::string finish();

 private:
  struct Part {
    std::string name;
    std::string data;
  };
  std::string bookName_;
  int level_;
  std::vector<Part> parts_;
};

// Reads the parts of a zip package held in memory. Every read is bounded:
// a part that unpacks beyond maxPartBytes, or parts together beyond
// maxTotalBytes, are refused before anything is unpacked, and a part must
// unpack to exactly the size and checksum its entry gives.
// Part names are matched without regard to ASCII case, as packages require.
class PackageReader {
 public:
  // Throws FileError when the bytes are not a readable zip.
  PackageReader(std::string_view bytes, std::string fileName, const XlsxLimits& limits);
  ~PackageReader();
  PackageReader(const PackageReader&) = delete;
  PackageReader& operator=(const PackageReader&) = delete;

  bool has(std::string_view partName) const;
  // The part's bytes; throws FileError when it is missing, damaged or too large.
  std::string read(std::string_view partName);
  // Every entry of the zip, as stored.
  const std::vector<std::string>& partNames() const { return names_; }
  const std::string& fileName() const { return fileName_; }

 private:
  struct Archive;
  std::ptrdiff_t find(std::string_view partName) const;
  [[noreturn]] void fail(const std::string& problem) const;

  std::string fileName_;
  XlsxLimits limits_;
  std::unique_ptr<Archive> archive_;
  std::vector<std::string> names_;
  std::size_t totalRead_ = 0;
};

}  // namespace tallowin::files::xlsx
