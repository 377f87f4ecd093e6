#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallowin::files {

// The streams of a compound file (the OLE2 container of .xls workbooks, and
// of .xlsx files encrypted with a password), read from memory. Only what the
// .xls reader needs: find a stream of the root storage by name and read it.
// Streams of storages inside it (an embedded object's own "Workbook") are
// not found. Every sector number and chain is checked against the file, so
// a damaged file gives nullopt, never a read outside it or an endless chain.
class CompoundFile {
 public:
  // Nullopt when the bytes do not start with a valid compound-file header.
  static std::optional<CompoundFile> open(std::string_view bytes);

  // Names compare without regard to ASCII case, as the format says.
  bool hasStream(std::string_view name) const;
  // The stream's bytes; nullopt when there is none or its chain is damaged.
  std::optional<std::string> stream(std::string_view name) const;

 private:
  struct Entry {
    std::string name;  // ASCII letters kept, other characters as '?'
    std::uint8_t type = 0;
    std::uint32_t left = 0;  // the directory is a tree of each storage's children
    std::uint32_t right = 0;
    std::uint32_t child = 0;
    std::uint32_t start = 0;
    std::uint64_t size = 0;
  };

  explicit CompoundFile(std::string_view bytes) : bytes_(bytes) {}
  bool readHeaderAndTables();
  const Entry* find(std::string_view name) const;
  std::optional<std::string> readChain(std::uint32_t start, std::uint64_t size) const;
  std::optional<std::string> readMiniChain(std::uint32_t start, std::uint64_t size) const;

  std::string_view bytes_;
  std::uint32_t sectorShift_ = 9;
  std::uint32_t miniSectorShift_ = 6;
  std::uint32_t miniStreamCutoff_ = 4096;
  std::uint64_t sectorCount_ = 0;
  std::vector<std::uint32_t> fat_;
  std::vector<std::uint32_t> miniFat_;
  std::vector<Entry> entries_;
  std::string miniStream_;
};

}  // namespace tallowin::files
