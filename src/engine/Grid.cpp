#include "engine/Grid.h"

#include "engine/TextUtil.h"

namespace tallowin::engine {

std::string columnName(std::int32_t col) {
  std::string letters;
  while (col > 0) {
    const std::int32_t rest = (col - 1) % 26;
    letters.insert(letters.begin(), static_cast<char>('A' + rest));
    col = (col - 1) / 26;
  }
  return letters;
}

std::optional<std::int32_t> columnNumber(std::string_view letters) {
  if (letters.empty() || letters.size() > 3) return std::nullopt;
  std::int32_t col = 0;
  for (char c : letters) {
    if (!isAsciiLetter(c)) return std::nullopt;
    col = col * 26 + (toUpperAscii(c) - 'A' + 1);
  }
  if (!isValidCol(col)) return std::nullopt;
  return col;
}

// Every cell of a file comes through here, so the letters and digits are
// read in one pass without the general helpers' calls.
std::optional<CellPos> parseCellName(std::string_view text) {
  std::size_t at = 0;
  std::int32_t col = 0;
  for (; at < text.size() && at < 4; ++at) {
    const char c = text[at];
    const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    if (upper < 'A' || upper > 'Z') break;
    col = col * 26 + (upper - 'A' + 1);
  }
  const std::size_t digits = text.size() - at;
  if (at == 0 || at > 3 || digits == 0 || digits > 7) return std::nullopt;
  std::int32_t row = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c < '0' || c > '9') return std::nullopt;
    row = row * 10 + (c - '0');
  }
  if (!isValidCol(col) || !isValidRow(row)) return std::nullopt;
  return CellPos{row, col};
}

}  // namespace tallowin::engine
