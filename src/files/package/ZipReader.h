#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tallowin::files::package {

// Bounds on what one zip package may make its reader unpack, so that a small
// file that claims gigabytes is refused before anything is allocated.
struct ZipLimits {
  std::size_t maxFileBytes = 0;   // the package as given
  std::size_t maxPartBytes = 0;   // one part, unpacked
  std::size_t maxTotalBytes = 0;  // all parts read through one reader, unpacked
  std::size_t maxParts = 0;       // entries of the zip
};

// Part names of Office Open XML packages compare without regard to ASCII
// case, those of OpenDocument packages exactly.
enum class NameMatch { IgnoreAsciiCase, Exact };

// Why the bytes are no zip the reader can open. Each caller words these for
// the teacher in terms of its own file (a workbook, an import source).
enum class OpenFault {
  TooLarge,        // beyond maxFileBytes
  NotZip,          // no zip directory, and no zip entry at the start either
  CutShort,        // a zip's first entry but no directory at its end
  Inconsistent,    // an end record, but a directory that does not fit it
  Unreadable,      // any other failure to read the directory
  EntriesUnknown,  // opened, but the number of entries cannot be had
  TooManyParts,    // beyond maxParts
};

// Why a part was not read; None when it was.
enum class PartFault {
  None,
  Missing,
  Unreadable,     // its entry cannot be looked at or opened
  Unsupported,    // encrypted, or packed by a method other than store and deflate
  TooLarge,       // unpacks beyond maxPartBytes or the bound of the read
  TotalTooLarge,  // with the parts read before, beyond maxTotalBytes
  SizesDisagree,  // its sizes are more than deflate can reach, or a stored part's differ
  Incomplete,     // fewer packed bytes than its entry gives
  OutOfMemory,
  Corrupt,  // does not inflate to exactly its size, or its checksum differs
};

struct ZipPart {
  PartFault fault = PartFault::None;
  std::string bytes;  // when read
};

// The one way a part is taken out of a zip package held in memory (an
// .xlsx, an .ods): minizip reads the directory and hands out the part's bytes
// as stored, libdeflate inflates them in one call into a buffer of the size
// the entry gives. That size is checked against the bounds and against what
// deflate can reach before anything is allocated, and the bytes must fill
// it exactly and match the entry's CRC-32; a stored part is checked the same
// way. Nothing here throws for a bad file: the caller says what a fault means.
class ZipReader {
 public:
  // The reader over `bytes`, which must outlive it, or why it cannot be one.
  static std::variant<ZipReader, OpenFault> open(std::string_view bytes, const ZipLimits& limits);

  ZipReader(ZipReader&&) noexcept;
  ZipReader& operator=(ZipReader&&) noexcept;
  ~ZipReader();

  bool has(std::string_view partName, NameMatch match) const;
  // The part's unpacked bytes, at most `maxBytes` of them (and never more
  // than the limits allow). A leading "/" of the name is passed over.
  ZipPart read(std::string_view partName, NameMatch match,
               std::size_t maxBytes = std::numeric_limits<std::size_t>::max());
  // Every entry of the zip, as stored.
  const std::vector<std::string>& partNames() const { return names_; }
  const ZipLimits& limits() const { return limits_; }

 private:
  struct Archive;
  ZipReader(std::unique_ptr<Archive> archive, const ZipLimits& limits);
  std::ptrdiff_t find(std::string_view partName, NameMatch match) const;

  std::unique_ptr<Archive> archive_;
  ZipLimits limits_;
  std::vector<std::string> names_;
  std::size_t totalRead_ = 0;
};

}  // namespace tallowin::files::package
