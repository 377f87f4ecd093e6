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

}  // namespace tallowin::engine
