#include "files/xlsx/XmlReader.h"

#include <system_error>

#include "files/xlsx/Fail.h"
#include "files/xlsx/XmlText.h"

namespace tallowin::files::xlsx {

XmlPart::XmlPart(std::string bytes, std::string_view fileName, std::string_view partName) : bytes_(std::move(bytes)) {
  // Whitespace-only text is kept where it is an element's only content: a
  // shared string of one blank is "<t> </t>". An element's text is kept in
  // the element itself, not in a node of its own: a sheet has a <v> for
  // every cell, and this halves the nodes the parser makes.
  constexpr unsigned kFlags =
      pugi::parse_default | pugi::parse_doctype | pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata;
  // A part without a single '&' has no references to expand, and one
  // without a carriage return no line ends to normalise: the parser's
  // plainer loops then give the same tree sooner (a sheet of marks has
  // neither).
  unsigned flags = kFlags;
  if (bytes_.find('&') == std::string::npos) flags &= ~static_cast<unsigned>(pugi::parse_escapes);
  if (bytes_.find('\r') == std::string::npos) flags &= ~static_cast<unsigned>(pugi::parse_eol);
  const pugi::xml_parse_result result =
      doc_.load_buffer_inplace(bytes_.data(), bytes_.size(), flags, pugi::encoding_auto);
  const std::string part(partName);
  if (!result)
    failRead(fileName, "部件 " + part + " 的 XML 格式有误（第 " + std::to_string(result.offset + 1) + " 个字节附近）");
  for (pugi::xml_node node = doc_.first_child(); node; node = node.next_sibling())
    if (node.type() == pugi::node_doctype)
      failRead(fileName, "部件 " + part + " 含有 DOCTYPE 或实体声明，工作簿的 XML 不应有这些，拒绝读取");
  if (!doc_.document_element()) failRead(fileName, "部件 " + part + " 没有任何 XML 元素");
}

XmlPartsAhead::XmlPartsAhead(std::vector<std::pair<std::string, std::string>> parts, std::string fileName)
    : parts_(std::move(parts)), fileName_(std::move(fileName)) {
  if (!parts_.empty()) startParsing(0);
}

// A parse still running when reading stops early is waited for here.
XmlPartsAhead::~XmlPartsAhead() = default;

std::unique_ptr<XmlPart> XmlPartsAhead::parse(std::size_t index) {
  auto& [name, bytes] = parts_[index];
  return std::make_unique<XmlPart>(std::move(bytes), fileName_, name);
}

void XmlPartsAhead::startParsing(std::size_t index) {
  nextIndex_ = index;
  try {
    next_ = std::async(std::launch::async, &XmlPartsAhead::parse, this, index);
  } catch (const std::system_error&) {
    next_ = {};  // no thread to be had: the part is parsed when taken
  }
}

std::unique_ptr<XmlPart> XmlPartsAhead::take(std::size_t index) {
  std::unique_ptr<XmlPart> part;
  if (next_.valid() && nextIndex_ == index)
    part = next_.get();
  else
    part = parse(index);
  if (index + 1 < parts_.size()) startParsing(index + 1);
  return part;
}

pugi::xml_node child(const pugi::xml_node& node, std::string_view name) {
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && isNamed(c, name)) return c;
  return {};
}

pugi::xml_attribute attribute(const pugi::xml_node& node, std::string_view name) {
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
    if (localName(a.name()) == name) return a;
  return {};
}

std::string elementText(const pugi::xml_node& node) {
  std::string text = node.value();  // the first piece of text, kept in the element
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) text += c.value();
  return unescapeText(text);
}

}  // namespace tallowin::files::xlsx
