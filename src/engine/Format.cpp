#include "engine/Format.h"

#include <functional>

#include "engine/Error.h"

namespace tallowin::engine {

StyleTable::StyleTable() { intern(CellFormat{}); }

StyleId StyleTable::intern(const CellFormat& format) {
  if (auto it = ids_.find(format); it != ids_.end()) return it->second;
  if (formats_.size() >= 1'000'000) throw EngineError(ErrorKind::TooLarge, "单元格格式太多");
  const auto id = static_cast<StyleId>(formats_.size());
  formats_.push_back(format);
  ids_.emplace(format, id);
  return id;
}

const CellFormat& StyleTable::get(StyleId id) const { return id < formats_.size() ? formats_[id] : formats_[0]; }

std::size_t StyleTable::Hash::operator()(const CellFormat& f) const {
  std::size_t h = std::hash<std::string>()(f.font.name);
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  mix(std::hash<double>()(f.font.size));
  mix(static_cast<std::size_t>(f.font.bold) | static_cast<std::size_t>(f.font.italic) << 1 |
      static_cast<std::size_t>(f.wrapText) << 2 | static_cast<std::size_t>(f.shrinkToFit) << 3 |
      static_cast<std::size_t>(f.locked) << 4 | static_cast<std::size_t>(f.formulaHidden) << 5);
  mix(static_cast<std::size_t>(f.horizontal) << 8 | static_cast<std::size_t>(f.vertical));
  for (const Border& b : f.borders)
    mix(static_cast<std::size_t>(b.style) << 20 | static_cast<std::size_t>(b.weight) << 16 |
        static_cast<std::size_t>(static_cast<unsigned>(b.colorIndex) & 0xFFFF));
  mix(std::hash<std::string>()(f.numberFormat));
  return h;
}

}  // namespace tallowin::engine
