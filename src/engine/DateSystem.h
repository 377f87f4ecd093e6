#pragma once

#include <cstdint>

namespace tallowin::engine {

// Which day a workbook's date serials count from. The 1900 system is the
// spreadsheet's own (1 is 1900-01-01); workbooks first made on old
// Macintosh versions use the 1904 system, where 0 is 1904-01-01. The
// engine computes dates in the 1900 system and moves serials of a 1904
// workbook by the days between the two as they come in and go out.
enum class DateSystem : std::uint8_t { From1900, From1904 };

// 1904-01-01 is 1462 in the 1900 system.
inline constexpr std::int64_t k1904SystemShift = 1462;

// What to add to a serial of `system` to have the 1900 system's.
inline constexpr std::int64_t serialShift(DateSystem system) {
  return system == DateSystem::From1904 ? k1904SystemShift : 0;
}

}  // namespace tallowin::engine
