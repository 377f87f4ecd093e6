#include "files/xlsx/VmlDrawing.h"

#include <algorithm>
#include <charconv>

#include "files/xlsx/StandardObjectNames.h"
#include "files/xlsx/XmlReader.h"
#include "files/xlsx/XmlText.h"
#include "files/xlsx/XmlWriter.h"

namespace tallowin::files::xlsx {
namespace {

// The shape type every control shape refers to: a plain rectangle.
constexpr std::string_view kControlShapeType = "_x0000_t201";

std::string points(double value) { return numberText(value) + "pt"; }

std::string pixels(std::int64_t emu) { return std::to_string((emu + kEmuPerPixel / 2) / kEmuPerPixel); }

// "LeftColumn, LeftOffset, TopRow, TopOffset, RightColumn, RightOffset,
// BottomRow, BottomOffset", offsets in pixels.
std::string anchorText(const CellAnchor& anchor) {
  return std::to_string(anchor.from.col) + ", " + pixels(anchor.from.colOffset) + ", " +
         std::to_string(anchor.from.row) + ", " + pixels(anchor.from.rowOffset) + ", " + std::to_string(anchor.to.col) +
         ", " + pixels(anchor.to.colOffset) + ", " + std::to_string(anchor.to.row) + ", " + pixels(anchor.to.rowOffset);
}

void flag(XmlWriter& xml, std::string_view name) {
  xml.start(name);
  xml.end();
}

void writeClientData(XmlWriter& xml, const FormControl& control) {
  xml.start("x:ClientData");
  xml.attr("ObjectType", objectTypeOf(control.kind));
  xml.element("x:Anchor", anchorText(control.anchor));
  xml.element("x:PrintObject", control.print ? "True" : "False");
  xml.element("x:AutoFill", "False");
  if (!control.macro.empty()) xml.element("x:FmlaMacro", control.macro);
  switch (control.kind) {
    case host::ShapeKind::CommandButton:
      xml.element("x:TextHAlign", "Center");
      xml.element("x:TextVAlign", "Center");
      break;
    case host::ShapeKind::DropDown:
      xml.element("x:DropStyle", "Combo");
      xml.element("x:DropLines", std::to_string(control.dropLines));
      xml.element("x:Sel", std::to_string(control.value));
      break;
    case host::ShapeKind::ListBox: {
      xml.element("x:Sel", std::to_string(control.value));
      std::string type(selectionTypeOf(control.multiSelect));
      type[0] = static_cast<char>(type[0] - 'a' + 'A');
      xml.element("x:SelType", type);
      break;
    }
    case host::ShapeKind::ScrollBar:
      xml.element("x:Val", std::to_string(control.value));
      xml.element("x:Min", std::to_string(control.min));
      xml.element("x:Max", std::to_string(control.max));
      xml.element("x:Inc", std::to_string(control.smallChange));
      xml.element("x:Page", std::to_string(control.largeChange));
      if (control.horizontal) flag(xml, "x:Horiz");
      break;
    case host::ShapeKind::Chart: break;
  }
  if (!control.linkedCell.empty()) xml.element("x:FmlaLink", control.linkedCell);
  if (!control.fillRange.empty()) xml.element("x:FmlaRange", control.fillRange);
  if (control.kind != host::ShapeKind::CommandButton && !control.shading) flag(xml, "x:NoThreeD");
  xml.end();
}

// A shape's name as its id: what an XML name cannot hold as "_xHHHH_"
// ("Drop_x0020_Down_x0020_12"), as the spreadsheet writes it.
std::string nameAsId(std::string_view name) {
  std::string id;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = byte >= 0x80 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                       c == '.' || c == '-' || (c == '_' && !id.empty());
    if (plain) {
      id += c;
      continue;
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    id += "_x00";
    id += kHex[byte >> 4];
    id += kHex[byte & 15];
    id += '_';
  }
  return id;
}

// The id holds the shape's name and o:spid its number, which the sheet's
// controls refer to: so LibreOffice and the spreadsheet keep the name.
void writeShape(XmlWriter& xml, const FormControl& control, std::int64_t shapeId, int z) {
  xml.start("v:shape");
  xml.attr("id", nameAsId(control.name));
  xml.attr("o:spid", "_x0000_s" + std::to_string(shapeId));
  xml.attr("type", "#" + std::string(kControlShapeType));
  // The position in points is what a reader without the cells' sizes uses;
  // the anchor in cells is what the spreadsheet trusts.
  std::string style = "position:absolute;margin-left:" + points(control.bounds.left) +
                      ";margin-top:" + points(control.bounds.top) + ";width:" + points(control.bounds.width) +
                      ";height:" + points(control.bounds.height) + ";z-index:" + std::to_string(z);
  if (!control.visible) style += ";visibility:hidden";
  xml.attr("style", style);
  if (control.kind == host::ShapeKind::CommandButton) xml.attr("o:button", "t");
  xml.attr("filled", "f");
  xml.attr("stroked", "f");
  xml.start("o:lock");
  xml.attr("v:ext", "edit");
  xml.attr("rotation", "t");
  xml.end();
  if (control.kind == host::ShapeKind::CommandButton) {
    xml.start("v:textbox");
    xml.attr("style", "mso-direction-alt:auto");
    xml.attr("o:singleclick", "f");
    xml.start("div");
    xml.attr("style", "text-align:center");
    xml.start("font");
    xml.attr("face", "宋体");
    xml.attr("size", "180");
    xml.attr("color", "#000000");
    xml.text(control.caption);
    xml.end();
    xml.end();
    xml.end();
  }
  writeClientData(xml, control);
  xml.end();
}

// ---- reading ----

std::vector<std::int64_t> numbersOf(std::string_view text) {
  std::vector<std::int64_t> numbers;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && (text[at] == ' ' || text[at] == ',' || text[at] == '\t' || text[at] == '\n')) ++at;
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), number);
    if (error != std::errc()) break;
    numbers.push_back(number);
    at = static_cast<std::size_t>(end - text.data());
  }
  return numbers;
}

std::optional<CellAnchor> anchorOfText(std::string_view text) {
  const std::vector<std::int64_t> n = numbersOf(text);
  if (n.size() != 8) return std::nullopt;
  const auto cell = [](std::int64_t value, std::int64_t last) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, last));
  };
  const auto offset = [](std::int64_t px) {
    return std::clamp<std::int64_t>(px, 0, kMaxAnchorOffset / kEmuPerPixel) * kEmuPerPixel;
  };
  CellAnchor anchor;
  anchor.from = {cell(n[0], kMaxAnchorCol), offset(n[1]), cell(n[2], kMaxAnchorRow), offset(n[3])};
  anchor.to = {cell(n[4], kMaxAnchorCol), offset(n[5]), cell(n[6], kMaxAnchorRow), offset(n[7])};
  return anchor;
}

std::optional<int> intElement(const pugi::xml_node& data, std::string_view name) {
  const pugi::xml_node node = child(data, name);
  if (!node) return std::nullopt;
  const auto number = parseXmlInt(elementText(node));
  if (!number) return std::nullopt;
  return static_cast<int>(std::clamp<std::int64_t>(*number, -1'000'000, 1'000'000));
}

// The text of a shape's text box: every piece of character data in it (an
// element's first piece is the element's value, as XmlPart parses).
void collectText(const pugi::xml_node& node, std::string& text) {
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) text += c.value();
    if (c.type() == pugi::node_element) {
      if (isNamed(c, "br")) text += '\n';
      text += c.value();
      collectText(c, text);
    }
  }
}

std::string trimmed(std::string text) {
  const auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && blank(text[start])) ++start;
  return text.substr(start);
}

std::optional<VmlControl> readShape(const pugi::xml_node& shape) {
  const pugi::xml_node data = child(shape, "ClientData");
  const auto kind = kindOfObjectType(value(data, "ObjectType"));
  if (!kind) return std::nullopt;
  VmlControl item;
  FormControl& control = item.control;
  control.kind = *kind;
  // With an o:spid the id is the shape's name; without, the id is its
  // number ("_x0000_s1025"), or a name of the program's own ("shape_0").
  const pugi::xml_attribute spid = attribute(shape, "spid");
  const std::string_view number = spid ? spid.value() : value(shape, "id");
  if (number.starts_with("_x0000_s")) item.shapeId = parseXmlInt(number.substr(8)).value_or(0);
  if (spid) control.name = unescapeText(value(shape, "id"));
  const auto anchor = anchorOfText(elementText(child(data, "Anchor")));
  if (!anchor) return std::nullopt;
  control.anchor = *anchor;
  const std::string style(value(shape, "style"));
  control.visible = style.find("visibility:hidden") == std::string::npos;
  if (const pugi::xml_node print = child(data, "PrintObject"))
    control.print = elementText(print) != "False";
  else
    control.print = true;
  if (const pugi::xml_node textbox = child(shape, "textbox")) {
    std::string text;
    collectText(textbox, text);
    control.caption = plainText(trimmed(std::move(text)));
  }
  control.macro = elementPlainText(child(data, "FmlaMacro"));
  control.linkedCell = elementPlainText(child(data, "FmlaLink"));
  control.fillRange = elementPlainText(child(data, "FmlaRange"));
  control.shading = !child(data, "NoThreeD") && !child(data, "NoThreeD2");
  control.dropLines = intElement(data, "DropLines").value_or(control.dropLines);
  control.multiSelect = multiSelectOf(elementText(child(data, "SelType")));
  control.min = intElement(data, "Min").value_or(0);
  control.max = intElement(data, "Max").value_or(100);
  control.smallChange = intElement(data, "Inc").value_or(1);
  control.largeChange = intElement(data, "Page").value_or(10);
  control.horizontal = static_cast<bool>(child(data, "Horiz"));
  control.value = intElement(data, *kind == host::ShapeKind::ScrollBar ? "Val" : "Sel").value_or(0);
  return item;
}

}  // namespace

std::int64_t firstShapeId(std::size_t drawingNumber) { return static_cast<std::int64_t>(drawingNumber) * 1024 + 1; }

std::string writeVmlDrawing(std::size_t drawingNumber, const std::vector<FormControl>& controls) {
  XmlWriter xml(false, false);
  xml.start("xml");
  xml.attr("xmlns:v", names::kVmlNs);
  xml.attr("xmlns:o", names::kVmlOfficeNs);
  xml.attr("xmlns:x", names::kVmlExcelNs);
  xml.start("o:shapelayout");
  xml.attr("v:ext", "edit");
  xml.start("o:idmap");
  xml.attr("v:ext", "edit");
  xml.attr("data", drawingNumber);
  xml.end();
  xml.end();
  xml.start("v:shapetype");
  xml.attr("id", kControlShapeType);
  xml.attr("coordsize", "21600,21600");
  xml.attr("o:spt", "201");
  xml.attr("path", "m,l,21600r21600,l21600,xe");
  xml.start("v:stroke");
  xml.attr("joinstyle", "miter");
  xml.end();
  xml.start("v:path");
  xml.attr("shadowok", "f");
  xml.attr("o:extrusionok", "f");
  xml.attr("strokeok", "f");
  xml.attr("fillok", "f");
  xml.attr("o:connecttype", "rect");
  xml.end();
  xml.start("o:lock");
  xml.attr("v:ext", "edit");
  xml.attr("shapetype", "t");
  xml.end();
  xml.end();
  for (std::size_t i = 0; i < controls.size(); ++i)
    writeShape(xml, controls[i], firstShapeId(drawingNumber) + static_cast<std::int64_t>(i), static_cast<int>(i + 1));
  xml.end();
  return xml.finish();
}

VmlDrawingContents readVmlDrawing(const pugi::xml_node& root) {
  VmlDrawingContents contents;
  for (pugi::xml_node shape = root.first_child(); shape; shape = shape.next_sibling()) {
    if (shape.type() != pugi::node_element || isNamed(shape, "shapelayout") || isNamed(shape, "shapetype")) continue;
    if (isNamed(shape, "shape"))
      if (auto control = readShape(shape)) {
        contents.controls.push_back(std::move(*control));
        continue;
      }
    ++(value(child(shape, "ClientData"), "ObjectType") == std::string_view("Note") ? contents.comments
                                                                                   : contents.others);
  }
  return contents;
}

}  // namespace tallowin::files::xlsx
