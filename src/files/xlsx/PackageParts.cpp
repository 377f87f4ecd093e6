#include "files/xlsx/PackageParts.h"

#include "files/xlsx/PartNames.h"
#include "files/xlsx/XmlWriter.h"

namespace tallowin::files::xlsx {

std::string writeContentTypes(const std::vector<std::pair<std::string, std::string_view>>& parts) {
  XmlWriter xml;
  xml.start("Types");
  xml.attr("xmlns", names::kContentTypesNs);
  for (const auto& [extension, type] : {std::pair{"rels", names::kRelsType}, std::pair{"xml", names::kXmlType}}) {
    xml.start("Default");
    xml.attr("Extension", extension);
    xml.attr("ContentType", type);
    xml.end();
  }
  for (const auto& [part, type] : parts) {
    xml.start("Override");
    xml.attr("PartName", "/" + part);
    xml.attr("ContentType", type);
    xml.end();
  }
  return xml.finish();
}

std::string writeCoreProperties() {
  XmlWriter xml;
  xml.start("cp:coreProperties");
  xml.attr("xmlns:cp", names::kCorePropertiesNs);
  xml.attr("xmlns:dc", names::kDublinCoreNs);
  xml.element("dc:creator", "Tallowin");
  return xml.finish();
}

std::string writeAppProperties() {
  XmlWriter xml;
  xml.start("Properties");
  xml.attr("xmlns", names::kExtendedPropertiesNs);
  xml.element("Application", "Tallowin");
  return xml.finish();
}

}  // namespace tallowin::files::xlsx
