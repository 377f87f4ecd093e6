#include "files/xlsx/SharedStrings.h"

#include "files/xlsx/Fail.h"
#include "files/xlsx/PartNames.h"
#include "files/xlsx/XmlReader.h"
#include "files/xlsx/XmlWriter.h"

namespace tallowin::files::xlsx {
namespace {

bool needsPreserve(std::string_view text) {
  if (text.empty()) return false;
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  return blank(text.front()) || blank(text.back());
}

}  // namespace

std::uint32_t SharedStringWriter::index(const std::string& text) {
  ++references_;
  const auto [it, added] = indexes_.try_emplace(text, static_cast<std::uint32_t>(order_.size()));
  if (added) order_.push_back(&it->first);
  return it->second;
}

std::string SharedStringWriter::write() const {
  XmlWriter xml;
  xml.start("sst");
  xml.attr("xmlns", names::kMainNs);
  xml.attr("count", static_cast<std::int64_t>(references_));
  xml.attr("uniqueCount", order_.size());
  for (const std::string* text : order_) {
    xml.start("si");
    xml.start("t");
    if (needsPreserve(*text)) xml.attr("xml:space", "preserve");
    xml.text(*text);
    xml.end();
    xml.end();
  }
  return xml.finish();
}

std::string stringItemText(const pugi::xml_node& item) {
  std::string text;
  for (pugi::xml_node node = item.first_child(); node; node = node.next_sibling()) {
    if (node.type() != pugi::node_element) continue;
    if (isNamed(node, "t")) {
      text += elementText(node);
    } else if (isNamed(node, "r")) {
      forEachChild(node, "t", [&](const pugi::xml_node& t) { text += elementText(t); });
    }
  }
  return text;
}

std::vector<std::string> readSharedStrings(const pugi::xml_node& sst, std::string_view fileName,
                                           std::size_t maxStrings) {
  std::vector<std::string> strings;
  forEachChild(sst, "si", [&](const pugi::xml_node& item) {
    if (strings.size() >= maxStrings) failRead(fileName, "共享字符串超过 " + std::to_string(maxStrings) + " 个");
    strings.push_back(stringItemText(item));
  });
  return strings;
}

}  // namespace tallowin::files::xlsx
