#pragma once

#include <cstddef>
#include <cstdint>

namespace tallowin::files {

// Bounds on what an import source may make us read or build, so that a
// damaged or hostile file is refused instead of exhausting memory. A class
// list with marks is a few thousand cells; these leave a wide margin.
inline constexpr std::size_t kMaxSourceFileBytes = 64U << 20U;  // the file as stored on disk
inline constexpr std::size_t kMaxZipEntryBytes = 64U << 20U;    // one part of a zip package, unpacked
inline constexpr std::size_t kMaxSourceZipParts = 10'000;       // entries of a zip package
inline constexpr int kMaxSourceSheets = 1'000;
inline constexpr std::int64_t kMaxSourceCells = 1'000'000;    // cells with a value, all sheets together
inline constexpr std::size_t kMaxCellTextBytes = 32'767 * 4;  // the spreadsheet's 32,767 characters in UTF-8

}  // namespace tallowin::files
