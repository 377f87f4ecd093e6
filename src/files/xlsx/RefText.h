#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Grid.h"

namespace tallowin::files::xlsx {

// Cell references as the worksheet XML writes them: "AB12", an area
// "A1:C3", and lists of areas separated by blanks ("A1:A5 C3"). They are
// read by the engine's A1 reader; the file format adds only that they are
// written without "$" and name cells, not whole rows or columns.
std::optional<engine::CellPos> parseCellRef(std::string_view text);
std::optional<engine::Area> parseAreaRef(std::string_view text);
// nullopt when any area is malformed, beyond the grid, or there are more than `maxAreas`.
std::optional<std::vector<engine::Area>> parseAreaList(std::string_view text, std::size_t maxAreas);

void appendCellRef(std::string& out, engine::CellPos pos);
std::string cellRef(engine::CellPos pos);
// "A1" for one cell, "A1:C3" otherwise.
std::string areaRef(const engine::Area& area);
std::string areaListRef(const std::vector<engine::Area>& areas);

}  // namespace tallowin::files::xlsx
