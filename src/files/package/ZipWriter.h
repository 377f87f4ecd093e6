#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tallowin::files::package {

// Why a zip could not be written; None when it was. Each names the part it
// failed on where there is one.
enum class WriteFault {
  None,
  NoCompressor,  // no memory for the deflater
  CannotCreate,  // the zip in memory cannot be begun
  CannotPack,    // no memory to deflate the part
  CannotAdd,     // the zip library refused the part
  CannotClose,   // the zip's directory could not be written
};

struct ZipWritten {
  WriteFault fault = WriteFault::None;
  std::string part;   // the part it failed on, if any
  std::string bytes;  // the zip, when written
};

// The one way parts are put into a zip package: each part is packed first
// (deflated by libdeflate at `level`, 1 fastest .. 9 smallest, or stored
// when the level is 0) and then handed to minizip as it is (raw), with its
// size and checksum, so minizip copies the bytes as they are. Deflating with
// libdeflate rather than the zlib minizip packs with is what keeps a save of
// the largest class fast (docs/files/README.md has the figures). Every entry
// is stamped with one fixed time, so the same parts always give the same
// bytes. The zip is written in memory (ZipMemoryFile); no entry needs zip64.
// Nothing here throws for a failed write: the caller says what a fault means.
class ZipWriter {
 public:
  explicit ZipWriter(int level);
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // `name` without a leading slash ("xl/workbook.xml").
  void add(std::string name, std::string data);
  // The part goes in at `position` among the parts added so far (parts
  // written later may have to come first in the zip).
  void insert(std::size_t position, std::string name, std::string data);
  // Packs the parts in the order they were added, and hands them over.
  ZipWritten finish();

 private:
  struct Part {
    std::string name;
    std::string data;
  };
  int level_;
  std::vector<Part> parts_;
};

}  // namespace tallowin::files::package
