#pragma once

#include <string_view>

#include "files/package/ZipReader.h"

namespace tallowin::files {

// The zip package of a source file (an .ods, or any zip whose format is
// being told), read through package::ZipReader within `limits`. Throws
// FileError naming `fileName` when the bytes are no zip it can read.
package::ZipReader openSourcePackage(std::string_view bytes, std::string_view fileName,
                                     const package::ZipLimits& limits);

}  // namespace tallowin::files
