#include "app/ClipboardText.h"

#include "print/CellText.h"

namespace tallowin::app {
namespace {

std::string quotedIfNeeded(const std::string& text) {
  if (text.find_first_of("\t\r\n\"") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string htmlEscaped(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\n': escaped += "<br>"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

}  // namespace

std::string htmlTable(const host::Worksheet& sheet, const engine::Area& area) {
  const engine::Sheet& cells = sheet.engine();
  std::string html = "<html><head><meta charset=\"utf-8\"></head><body><table>";
  for (std::int32_t r = area.top; r <= area.bottom; ++r) {
    if (cells.isRowHidden(r)) continue;
    html += "<tr>";
    for (std::int32_t c = area.left; c <= area.right; ++c) {
      if (cells.isColumnHidden(c)) continue;
      const engine::CellPos pos{r, c};
      html += "<td>" + htmlEscaped(print::cellText(cells.value(pos), cells.formatAt(pos).numberFormat)) + "</td>";
    }
    html += "</tr>";
  }
  return html + "</table></body></html>";
}

std::string tabSeparatedText(const host::Worksheet& sheet, const engine::Area& area) {
  const engine::Sheet& cells = sheet.engine();
  std::string text;
  for (std::int32_t r = area.top; r <= area.bottom; ++r) {
    if (cells.isRowHidden(r)) continue;
    bool first = true;
    for (std::int32_t c = area.left; c <= area.right; ++c) {
      if (cells.isColumnHidden(c)) continue;
      if (!first) text += '\t';
      first = false;
      const engine::CellPos pos{r, c};
      text += quotedIfNeeded(print::cellText(cells.value(pos), cells.formatAt(pos).numberFormat));
    }
    text += '\n';
  }
  return text;
}

std::vector<std::vector<std::string>> readTabSeparated(std::string_view text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string cell;
  bool quoted = false;
  std::size_t i = 0;
  auto endRow = [&] {
    row.push_back(std::move(cell));
    cell.clear();
    rows.push_back(std::move(row));
    row.clear();
  };
  while (i < text.size()) {
    const char c = text[i];
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        cell += '"';
        i += 2;
        continue;
      }
      if (c == '"') {
        quoted = false;
      } else {
        cell += c;
      }
      ++i;
      continue;
    }
    if (c == '"' && cell.empty()) {
      quoted = true;
    } else if (c == '\t') {
      row.push_back(std::move(cell));
      cell.clear();
    } else if (c == '\n' || c == '\r') {
      endRow();
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      cell += c;
    }
    ++i;
  }
  if (!cell.empty() || !row.empty()) endRow();
  return rows;
}

std::string pastedEntry(const std::string& cell) {
  if (!cell.empty() && (cell.front() == '=' || cell.front() == '\'')) return "'" + cell;
  return cell;
}

}  // namespace tallowin::app
