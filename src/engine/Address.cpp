#include "engine/Address.h"

#include "engine/Error.h"
#include "engine/TextUtil.h"

namespace tallowin::engine {

std::optional<SheetPrefix> parseSheetPrefix(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text[0] == '\'') {
    std::string name;
    for (std::size_t i = 1; i < text.size(); ++i) {
      if (text[i] == '\'') {
        if (i + 1 < text.size() && text[i + 1] == '\'') {
          name += '\'';
          ++i;
          continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '!' && !name.empty()) return SheetPrefix{name, i + 2};
        return std::nullopt;
      }
      name += text[i];
    }
    return std::nullopt;
  }
  std::size_t i = 0;
  while (i < text.size() && isNameChar(text[i])) ++i;
  if (i == 0 || i >= text.size() || text[i] != '!') return std::nullopt;
  return SheetPrefix{std::string(text.substr(0, i)), i + 1};
}

std::string quoteSheetNameIfNeeded(std::string_view name) {
  bool plain = !name.empty() && !isAsciiDigit(name[0]) && !looksLikeReference(name);
  for (char c : name)
    if (!(isAsciiLetter(c) || isAsciiDigit(c) || c == '_' || c == '.' || static_cast<unsigned char>(c) >= 0x80))
      plain = false;
  if (plain) return std::string(name);
  std::string out = "'";
  for (char c : name) {
    out += c;
    if (c == '\'') out += '\'';
  }
  out += '\'';
  return out;
}

AddressList parseAddress(std::string_view text, Notation notation, CellPos origin) {
  auto fail = [&]() -> EngineError {
    return EngineError(ErrorKind::BadAddress, "无法识别的单元格地址：" + std::string(text.substr(0, 200)));
  };
  if (text.size() > 4096) throw fail();
  AddressList list;
  std::string_view rest = text;
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  if (auto prefix = parseSheetPrefix(rest)) {
    list.sheet = prefix->name;
    rest.remove_prefix(prefix->length);
  }
  while (true) {
    auto parsed = parseAreaRef(rest, notation, origin);
    if (!parsed) throw fail();
    auto area = resolveArea(parsed->ref, origin);
    if (!area) throw EngineError(ErrorKind::OutOfGrid, "单元格地址超出工作表范围：" + std::string(text.substr(0, 200)));
    list.areas.push_back(*area);
    rest.remove_prefix(parsed->length);
    if (rest.empty()) break;
    if (rest.front() != ',') throw fail();
    rest.remove_prefix(1);
  }
  return list;
}

std::string formatAddress(const std::vector<Area>& areas, bool absolute) {
  std::string out;
  for (const Area& area : areas) {
    if (!out.empty()) out += ',';
    out += formatA1(area, absolute);
  }
  return out;
}

}  // namespace tallowin::engine
