#include "files/xlsx/RefText.h"

#include "engine/Grid.h"
#include "engine/Reference.h"
#include "files/xlsx/XmlText.h"

namespace tallowin::files::xlsx {

std::optional<engine::Area> parseAreaRef(std::string_view text) {
  if (text.find('$') != std::string_view::npos) return std::nullopt;
  const auto parsed = engine::parseAreaRef(text, engine::Notation::A1, engine::CellPos{1, 1});
  if (!parsed || parsed->length != text.size() || parsed->ref.shape != engine::AreaShape::Cells) return std::nullopt;
  // Bounds in either order make the same rectangle.
  return engine::resolveArea(parsed->ref, engine::CellPos{1, 1});
}

std::optional<engine::CellPos> parseCellRef(std::string_view text) { return engine::parseCellName(text); }

std::optional<std::vector<engine::Area>> parseAreaList(std::string_view text, std::size_t maxAreas) {
  constexpr std::string_view kBlanks = " \t\n\r";
  std::vector<engine::Area> areas;
  std::size_t i = text.find_first_not_of(kBlanks);
  while (i != std::string_view::npos) {
    const std::size_t end = std::min(text.find_first_of(kBlanks, i), text.size());
    const auto area = parseAreaRef(text.substr(i, end - i));
    if (!area || areas.size() >= maxAreas) return std::nullopt;
    areas.push_back(*area);
    i = text.find_first_not_of(kBlanks, end);
  }
  if (areas.empty()) return std::nullopt;
  return areas;
}

void appendCellRef(std::string& out, engine::CellPos pos) {
  out += engine::columnName(pos.col);
  appendInt(out, pos.row);
}

std::string cellRef(engine::CellPos pos) {
  std::string out;
  appendCellRef(out, pos);
  return out;
}

std::string areaRef(const engine::Area& area) {
  std::string out = cellRef(area.topLeft());
  if (!area.isSingleCell()) {
    out += ':';
    appendCellRef(out, {area.bottom, area.right});
  }
  return out;
}

std::string areaListRef(const std::vector<engine::Area>& areas) {
  std::string out;
  for (const engine::Area& area : areas) {
    if (!out.empty()) out += ' ';
    out += areaRef(area);
  }
  return out;
}

}  // namespace tallowin::files::xlsx
