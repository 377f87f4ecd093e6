#include "files/sources/SourcePackage.h"

#include <string>
#include <utility>
#include <variant>

#include "files/sources/SourceError.h"

namespace tallowin::files {

package::ZipReader openSourcePackage(std::string_view bytes, std::string_view fileName,
                                     const package::ZipLimits& limits) {
  std::variant<package::ZipReader, package::OpenFault> opened = package::ZipReader::open(bytes, limits);
  if (auto* zip = std::get_if<package::ZipReader>(&opened)) return std::move(*zip);
  switch (std::get<package::OpenFault>(opened)) {
    case package::OpenFault::TooLarge:
      failSource(fileName, "文件超过 " + std::to_string(limits.maxFileBytes >> 20U) + " MB");
    case package::OpenFault::TooManyParts:
      failSource(fileName, "压缩包中的部件超过 " + std::to_string(limits.maxParts) + " 个，文件可能已损坏");
    default: break;
  }
  // What the teacher can do is the same for every other fault: have the
  // file saved again whole.
  failSource(fileName, "文件已损坏（不是完整的 zip 压缩包）");
}

}  // namespace tallowin::files
