#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

namespace tallowin::files::xlsx {

// The shared-strings part: every text of every cell once, numbered in the
// order first met.
class SharedStringWriter {
 public:
  std::uint32_t index(const std::string& text);
  bool empty() const { return order_.empty(); }
  std::string write() const;

 private:
  std::unordered_map<std::string, std::uint32_t> indexes_;
  std::vector<const std::string*> order_;
  std::uint64_t references_ = 0;
};

// The text of a string item (<si>, or an inline string's <is>): its plain
// text, or its rich-text runs' texts one after the other; phonetic guides
// are left out.
std::string stringItemText(const pugi::xml_node& item);

// The texts of a shared-strings part, in order. Throws FileError past
// `maxStrings`.
std::vector<std::string> readSharedStrings(const pugi::xml_node& sst, std::string_view fileName,
                                           std::size_t maxStrings);

}  // namespace tallowin::files::xlsx
