#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/xlsx/SheetDataScanner.h"

namespace tallowin::files::xlsx {

// One part of the package parsed into a tree. The tree points into the
// part's bytes, which it keeps.
class XmlPart {
 public:
  // Throws FileError naming the file and the part for malformed XML and for
  // a DOCTYPE (entity declarations are refused, never expanded).
  XmlPart(std::string bytes, std::string_view fileName, std::string_view partName);
  XmlPart(const XmlPart&) = delete;
  XmlPart& operator=(const XmlPart&) = delete;
  // A worksheet part: its <sheetData> is cut out for SheetDataScanner and
  // the parser gets the rest, with an empty <sheetData/> in its place.
  static std::unique_ptr<XmlPart> worksheet(std::string bytes, std::string_view fileName, std::string_view partName);
  // The document element.
  pugi::xml_node root() const { return doc_.document_element(); }
  // The cut-out cells of a worksheet part (not present for other parts).
  const SheetDataText& sheetData() const { return sheetData_; }
  const std::string& partName() const { return partName_; }

 private:
  XmlPart() = default;
  void parse(std::string& buffer, std::string_view fileName);

  std::string bytes_;
  std::string rest_;  // what the parser read in place, when <sheetData> is cut out
  std::string partName_;
  SheetDataText sheetData_;
  pugi::xml_document doc_;
};

// Names without their namespace prefix: producers write "c" or "x:c".
inline std::string_view localName(const char* name) {
  const char* colon = std::strchr(name, ':');
  return colon ? std::string_view(colon + 1) : std::string_view(name);
}
inline bool isNamed(const pugi::xml_node& node, std::string_view name) { return localName(node.name()) == name; }

// The first child of that local name (an empty node when there is none).
pugi::xml_node child(const pugi::xml_node& node, std::string_view name);
// An attribute by its local name ("id" finds "r:id").
pugi::xml_attribute attribute(const pugi::xml_node& node, std::string_view name);
// An attribute's value, "" when it is missing.
inline std::string_view value(const pugi::xml_node& node, const char* name) { return node.attribute(name).value(); }

template <class F>
void forEachChild(const pugi::xml_node& node, std::string_view name, F&& f) {
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && isNamed(c, name)) f(c);
}

// The text of an element: its character data and CDATA, escapes of the
// file format undone. (XmlPart keeps an element's first piece of text as
// the element's value.)
std::string elementText(const pugi::xml_node& node);
// The same without the escapes undone, for parts that have none (plainText).
std::string elementPlainText(const pugi::xml_node& node);

}  // namespace tallowin::files::xlsx
