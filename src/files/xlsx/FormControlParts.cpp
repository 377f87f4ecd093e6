#include "files/xlsx/FormControlParts.h"

#include <algorithm>

#include "files/xlsx/StandardObjectNames.h"
#include "files/xlsx/XmlReader.h"
#include "files/xlsx/XmlText.h"
#include "files/xlsx/XmlWriter.h"

namespace tallowin::files::xlsx {

std::string writeControlProperties(const FormControl& control) {
  XmlWriter xml;
  xml.start("formControlPr");
  xml.attr("xmlns", names::kX14Ns);
  xml.attr("objectType", objectTypeOf(control.kind));
  switch (control.kind) {
    case host::ShapeKind::CommandButton: xml.attr("lockText", "1"); break;
    case host::ShapeKind::DropDown:
      xml.attr("dropLines", control.dropLines);
      xml.attr("dropStyle", "combo");
      xml.attr("dx", 16);
      break;
    case host::ShapeKind::ListBox:
      xml.attr("dx", 16);
      xml.attr("selType", selectionTypeOf(control.multiSelect));
      break;
    case host::ShapeKind::ScrollBar:
      xml.attr("dx", 16);
      if (control.horizontal) xml.attr("horiz", "1");
      xml.attr("inc", control.smallChange);
      xml.attr("max", control.max);
      xml.attr("min", control.min);
      xml.attr("page", control.largeChange);
      xml.attr("val", control.value);
      break;
    case host::ShapeKind::Chart: break;
  }
  if (!control.linkedCell.empty()) xml.attr("fmlaLink", control.linkedCell);
  if (!control.fillRange.empty()) xml.attr("fmlaRange", control.fillRange);
  if (control.kind == host::ShapeKind::DropDown || control.kind == host::ShapeKind::ListBox)
    xml.attr("sel", control.value);
  if (control.kind != host::ShapeKind::CommandButton && !control.shading) xml.attr("noThreeD", "1");
  xml.end();
  return xml.finish();
}

namespace {

int intAttribute(const pugi::xml_node& node, const char* name, int fallback) {
  const auto number = parseXmlInt(value(node, name));
  if (!number) return fallback;
  return static_cast<int>(std::clamp<std::int64_t>(*number, -1'000'000, 1'000'000));
}

}  // namespace

bool readControlProperties(const pugi::xml_node& root, FormControl& control) {
  if (!isNamed(root, "formControlPr")) return false;
  const auto kind = kindOfObjectType(value(root, "objectType"));
  if (!kind) return false;
  control.kind = *kind;
  control.linkedCell = unescapeText(value(root, "fmlaLink"));
  control.fillRange = unescapeText(value(root, "fmlaRange"));
  control.shading = !parseXmlBool(value(root, "noThreeD")).value_or(false);
  control.dropLines = intAttribute(root, "dropLines", control.dropLines);
  control.multiSelect = multiSelectOf(value(root, "selType"));
  control.min = intAttribute(root, "min", 0);
  control.max = intAttribute(root, "max", 100);
  control.smallChange = intAttribute(root, "inc", 1);
  control.largeChange = intAttribute(root, "page", 10);
  control.horizontal = parseXmlBool(value(root, "horiz")).value_or(false);
  control.value = intAttribute(root, *kind == host::ShapeKind::ScrollBar ? "val" : "sel", 0);
  return true;
}

}  // namespace tallowin::files::xlsx
