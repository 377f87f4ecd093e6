#include "files/xlsx/CellRef.h"

#include <charconv>

#include "files/xlsx/XmlText.h"

namespace tallowin::files::xlsx {

std::optional<engine::CellPos> parseCellRef(std::string_view text) {
  std::size_t i = 0;
  std::int64_t col = 0;
  while (i < text.size() && i < 4) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c < 'A' || c > 'Z') break;
    col = col * 26 + (c - 'A' + 1);
    ++i;
  }
  if (i == 0) return std::nullopt;
  const std::size_t digits = i;
  std::int64_t row = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - digits < 8) {
    row = row * 10 + (text[i] - '0');
    ++i;
  }
  if (i == digits || i != text.size()) return std::nullopt;
  if (!engine::isValidRow(row) || !engine::isValidCol(col)) return std::nullopt;
  return engine::CellPos{static_cast<std::int32_t>(row), static_cast<std::int32_t>(col)};
}

std::optional<engine::Area> parseAreaRef(std::string_view text) {
  const std::size_t colon = text.find(':');
  const auto first = parseCellRef(text.substr(0, colon));
  if (!first) return std::nullopt;
  if (colon == std::string_view::npos) return engine::Area::cell(*first);
  const auto last = parseCellRef(text.substr(colon + 1));
  if (!last) return std::nullopt;
  // Bounds in either order make the same rectangle.
  return engine::Area{std::min(first->row, last->row), std::min(first->col, last->col), std::max(first->row, last->row),
                      std::max(first->col, last->col)};
}

std::optional<std::vector<engine::Area>> parseAreaList(std::string_view text, std::size_t maxAreas) {
  std::vector<engine::Area> areas;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    if (i >= text.size()) break;
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\n' && text[end] != '\r') ++end;
    const auto area = parseAreaRef(text.substr(i, end - i));
    if (!area || areas.size() >= maxAreas) return std::nullopt;
    areas.push_back(*area);
    i = end;
  }
  if (areas.empty()) return std::nullopt;
  return areas;
}

void appendColumnName(std::string& out, std::int32_t col) {
  char letters[4];
  int n = 0;
  while (col > 0 && n < 4) {
    const int rest = (col - 1) % 26;
    letters[n++] = static_cast<char>('A' + rest);
    col = (col - 1) / 26;
  }
  while (n > 0) out += letters[--n];
}

char* writeCellRef(char* out, engine::CellPos pos) {
  char letters[4];
  int n = 0;
  for (std::int32_t col = pos.col; col > 0 && n < 4; col = (col - 1) / 26)
    letters[n++] = static_cast<char>('A' + (col - 1) % 26);
  while (n > 0) *out++ = letters[--n];
  return std::to_chars(out, out + (kCellRefRoom - 4), pos.row).ptr;
}

void appendCellRef(std::string& out, engine::CellPos pos) {
  appendColumnName(out, pos.col);
  appendInt(out, pos.row);
}

std::string cellRef(engine::CellPos pos) {
  std::string out;
  appendCellRef(out, pos);
  return out;
}

std::string areaRef(const engine::Area& area) {
  std::string out;
  appendCellRef(out, area.topLeft());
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
