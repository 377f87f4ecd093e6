#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Grid.h"

namespace tallowin::files::xlsx {

// Cell references as the worksheet XML writes them: "AB12" (no "$"), an
// area "A1:C3", and lists of areas separated by blanks ("A1:A5 C3").
std::optional<engine::CellPos> parseCellRef(std::string_view text);
std::optional<engine::Area> parseAreaRef(std::string_view text);
// nullopt when any area is malformed, beyond the grid, or there are more than `maxAreas`.
std::optional<std::vector<engine::Area>> parseAreaList(std::string_view text, std::size_t maxAreas);

void appendColumnName(std::string& out, std::int32_t col);
void appendCellRef(std::string& out, engine::CellPos pos);
// The same into `out`, which has room for kCellRefRoom bytes; the end of what was written.
inline constexpr std::size_t kCellRefRoom = 16;
char* writeCellRef(char* out, engine::CellPos pos);
std::string cellRef(engine::CellPos pos);
// "A1" for one cell, "A1:C3" otherwise.
std::string areaRef(const engine::Area& area);
std::string areaListRef(const std::vector<engine::Area>& areas);

}  // namespace tallowin::files::xlsx
