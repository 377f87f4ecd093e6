#include "files/xlsx/XmlReader.h"

#include <cctype>

#include "files/xlsx/Fail.h"
#include "files/xlsx/XmlText.h"

namespace tallowin::files::xlsx {

XmlPart::XmlPart(std::string bytes, std::string_view fileName, std::string_view partName)
    : bytes_(std::move(bytes)), partName_(partName) {
  parse(bytes_, fileName);
}

void XmlPart::parse(std::string& buffer, std::string_view fileName) {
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
  if (buffer.find('&') == std::string::npos) flags &= ~static_cast<unsigned>(pugi::parse_escapes);
  if (buffer.find('\r') == std::string::npos) flags &= ~static_cast<unsigned>(pugi::parse_eol);
  const pugi::xml_parse_result result =
      doc_.load_buffer_inplace(buffer.data(), buffer.size(), flags, pugi::encoding_auto);
  const std::string& part = partName_;
  if (!result) {
    // Where that is in the part as the file holds it, when its cells were cut out.
    auto offset = static_cast<std::size_t>(result.offset);
    const SheetDataText& cut = sheetData_;
    const std::size_t emptyEnd = cut.elementBegin + cut.name.size() + 3;  // "<name/>"
    if (&buffer == &rest_ && offset >= emptyEnd)
      offset += (cut.elementEnd - cut.elementBegin) - (emptyEnd - cut.elementBegin);
    failRead(fileName, "部件 " + part + " 的 XML 格式有误（第 " + std::to_string(offset + 1) + " 个字节附近）");
  }
  for (pugi::xml_node node = doc_.first_child(); node; node = node.next_sibling())
    if (node.type() == pugi::node_doctype)
      failRead(fileName, "部件 " + part + " 含有 DOCTYPE 或实体声明，工作簿的 XML 不应有这些，拒绝读取");
  if (!doc_.document_element()) failRead(fileName, "部件 " + part + " 没有任何 XML 元素");
}

namespace {

// A part the scanner can read as it is: UTF-8 (the format's encoding, and
// what every spreadsheet program writes), by the declaration if it has one.
// Others (UTF-16, Latin-1 …) are parsed and written out in UTF-8 first.
bool isUtf8Xml(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  if (bytes.size() < 2 || bytes[0] == 0 || bytes[1] == 0 || bytes[0] == '\xFE' || bytes[0] == '\xFF') return false;
  if (!bytes.starts_with("<?xml")) return true;
  const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
  const std::size_t key = declaration.find("encoding");
  if (key == std::string_view::npos) return true;
  const std::size_t quote = declaration.find_first_of("\"'", key);
  if (quote == std::string_view::npos) return false;
  const std::size_t end = declaration.find(declaration[quote], quote + 1);
  std::string name(declaration.substr(quote + 1, end == std::string_view::npos ? 0 : end - quote - 1));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name == "utf-8" || name == "utf8";
}

struct StringSink : pugi::xml_writer {
  std::string text;
  void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
};

}  // namespace

std::unique_ptr<XmlPart> XmlPart::worksheet(std::string bytes, std::string_view fileName, std::string_view partName) {
  if (!isUtf8Xml(bytes)) {
    const XmlPart decoded(std::move(bytes), fileName, partName);
    StringSink sink;
    decoded.doc_.save(sink, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    bytes = std::move(sink.text);
  }
  std::unique_ptr<XmlPart> part(new XmlPart());
  part->partName_ = std::string(partName);
  part->bytes_ = std::move(bytes);
  const std::string_view whole = part->bytes_;
  part->sheetData_ = findSheetData(whole);
  const SheetDataText& cut = part->sheetData_;
  if (!cut.present || cut.selfClosing) {
    part->parse(part->bytes_, fileName);
  } else {
    part->rest_.reserve(whole.size() - (cut.elementEnd - cut.elementBegin) + cut.name.size() + 3);
    part->rest_.append(whole.substr(0, cut.elementBegin));
    part->rest_.append("<").append(cut.name).append("/>");
    part->rest_.append(whole.substr(cut.elementEnd));
    part->parse(part->rest_, fileName);
  }
  // The format allows one <sheetData>, and its cells are read only when
  // cut out: a second one, or one the walk did not find though the parser
  // read it, would lose cells if read on.
  int sheetData = 0;
  bool cellsInTree = false;
  for (pugi::xml_node node = part->root().first_child(); node; node = node.next_sibling())
    if (node.type() == pugi::node_element && isNamed(node, "sheetData")) {
      ++sheetData;
      cellsInTree = cellsInTree || node.first_child();
    }
  if (sheetData > 1 || cellsInTree)
    failRead(fileName, "部件 " + part->partName_ + " 的单元格数据（sheetData）不止一处或无法读出");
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

namespace {

std::string rawElementText(const pugi::xml_node& node) {
  std::string text = node.value();  // the first piece of text, kept in the element
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) text += c.value();
  return text;
}

}  // namespace

std::string elementText(const pugi::xml_node& node) { return unescapeText(rawElementText(node)); }

std::string elementPlainText(const pugi::xml_node& node) { return plainText(rawElementText(node)); }

}  // namespace tallowin::files::xlsx
