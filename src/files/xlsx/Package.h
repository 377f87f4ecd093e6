#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/xlsx/Limits.h"

struct zip_stat;

namespace tallowin::files::xlsx {

struct DeflatedPart;

// Writes the parts of a package into one zip, in the order they were added,
// each deflated at `level` (1 fastest .. 9 smallest; 0 stores them) and stamped with one
// fixed time, so the same parts always give the same bytes. A large part
// starts deflating on a thread of its own as soon as it is added, so the
// caller writes the next part meanwhile.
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
  std::string finish();

 private:
  struct Part;
  Part make(std::string name, std::string data);
  std::string bookName_;
  int level_;
  std::vector<Part> parts_;
};

// One part as the zip holds it, taken out by PackageReader::readPacked and
// unpacked later, on any thread: each unpack inflates with a decompressor of
// its own, so the sheets of a workbook unpack side by side.
struct PackedPart {
  std::string fileName;  // for messages
  std::string partName;
  std::string bytes;  // deflated; the part itself when `deflated` is false
  bool deflated = false;
  std::uint64_t size = 0;  // unpacked, checked against the limits already
  std::uint32_t crc = 0;
  // The part's bytes; throws FileError when the data is damaged.
  std::string unpack() &&;
};

// Reads the parts of a zip package held in memory. Every read is bounded:
// a part that unpacks beyond maxPartBytes, or parts together beyond
// maxTotalBytes, are refused while being unpacked, whatever the zip claims.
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
  // The same, its inflating left to PackedPart::unpack.
  PackedPart readPacked(std::string_view partName);
  // Every entry of the zip, as stored.
  const std::vector<std::string>& partNames() const { return names_; }
  const std::string& fileName() const { return fileName_; }

 private:
  struct Archive;
  std::ptrdiff_t find(std::string_view partName) const;
  PackedPart takeDeflated(std::uint64_t entry, const struct zip_stat& stat, const std::string& shown);

  std::string fileName_;
  XlsxLimits limits_;
  std::unique_ptr<Archive> archive_;
  std::vector<std::string> names_;
  std::size_t totalRead_ = 0;
};

}  // namespace tallowin::files::xlsx
