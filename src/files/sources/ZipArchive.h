#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tallowin::files {

// A zip package held in memory, read only (the package of an .ods or .xlsx
// file). Reading a part is bounded: a part that unpacks to more than the
// limit refuses the file, so a small file that unpacks to gigabytes cannot
// exhaust memory.
class ZipArchive {
 public:
  // Nullopt when the bytes are not a zip package libzip can open. The bytes
  // must outlive the archive.
  static std::optional<ZipArchive> open(std::string_view bytes);

  ZipArchive(ZipArchive&&) noexcept;
  ZipArchive& operator=(ZipArchive&&) noexcept;
  ~ZipArchive();

  // Part names of Office Open XML packages compare without regard to ASCII
  // case, those of OpenDocument packages exactly.
  bool contains(const std::string& name, bool ignoreCase = false) const;

  enum class Outcome { Read, Missing, TooLarge, Damaged };
  struct Part {
    Outcome outcome = Outcome::Missing;
    std::string bytes;  // when read
  };
  // The unpacked bytes of the part named `name`, at most `limit` of them.
  Part read(const std::string& name, std::size_t limit) const;

 private:
  struct Handle;
  explicit ZipArchive(std::unique_ptr<Handle> handle);
  std::unique_ptr<Handle> handle_;
};

}  // namespace tallowin::files
