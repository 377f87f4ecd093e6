#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Grid.h"

namespace tallowin::engine {

enum class Notation { A1, R1C1 };

// One coordinate of a reference as a formula keeps it: an absolute row or
// column number, or an offset from the cell that holds the formula. Keeping
// offsets (the R1C1 view) lets one formula tree serve a whole filled-down
// column, and makes "filled down keeps its meaning" hold by construction.
struct RefCoord {
  std::int32_t value = 0;
  bool relative = false;

  static RefCoord absolute(std::int32_t index) { return {index, false}; }
  static RefCoord offset(std::int32_t delta) { return {delta, true}; }
  std::int64_t resolve(std::int32_t origin) const { return relative ? std::int64_t{origin} + value : value; }
  bool operator==(const RefCoord&) const = default;
};

enum class AreaShape : std::uint8_t { Cells, WholeRows, WholeColumns };

// A cell or a rectangle as written in a formula ("B3", "$B$11:$B$13",
// "11:13", "A:B", "R[-1]C", "R3C:R999C", "C3" in R1C1). For whole rows the
// column coordinates are unused, for whole columns the row coordinates.
struct AreaRef {
  RefCoord firstRow, firstCol, lastRow, lastCol;
  AreaShape shape = AreaShape::Cells;
  // Written as one part ("B3", or "R3" and "C3" for a whole row or column in
  // R1C1), not as two ("B3:B3", "R3:R3"). A1 always writes rows and columns
  // in two parts ("3:3").
  bool isSingleCell = true;

  static AreaRef cell(RefCoord row, RefCoord col) { return {row, col, row, col, AreaShape::Cells, true}; }
  bool operator==(const AreaRef&) const = default;
};

// The cells an AreaRef names from the cell `origin`, bounds put in order;
// nullopt when any part falls outside the grid (the reference is #REF!).
std::optional<Area> resolveArea(const AreaRef& ref, CellPos origin);

// The AreaRef that names `area` from `origin`, keeping the absolute/relative
// flags and shape of `like`.
AreaRef rebaseArea(const AreaRef& like, const Area& area, CellPos origin);

// Parses one reference without a sheet prefix at the start of `text`.
// Returns the reference and the number of bytes it takes, or nullopt when the
// text does not start with a reference of that notation. A reference is only
// taken when it is not followed by a character that could continue a name
// (so "A1B" or "AB1C" are not references). Rows and columns beyond the grid
// make it not a reference.
struct ParsedRef {
  AreaRef ref;
  std::size_t length = 0;
};
std::optional<ParsedRef> parseAreaRef(std::string_view text, Notation notation, CellPos origin);

// True when `text` as a whole is a cell or area reference in either notation
// (such a text can be neither a defined name nor an unquoted sheet name).
bool looksLikeReference(std::string_view text);

// Writes a reference as the formula text of that notation, seen from `origin`.
// A relative reference that leaves the grid is written "#REF!".
std::string formatAreaRef(const AreaRef& ref, Notation notation, CellPos origin);

// Convenience for absolute addresses: "$B$11:$B$13", "C3", "11:13", "A:B".
std::string formatA1(const Area& area, bool absolute);
std::string formatR1C1(const Area& area);

// True for characters that may continue a name or an unquoted sheet name.
bool isNameChar(char c);

}  // namespace tallowin::engine
