#include "files/xlsx/Relationships.h"

#include "files/xlsx/PartNames.h"
#include "files/xlsx/XmlReader.h"
#include "files/xlsx/XmlText.h"
#include "files/xlsx/XmlWriter.h"

namespace tallowin::files::xlsx {
namespace {

std::string percentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = text[i] == '%' && i + 2 < text.size() ? parseHex(text.substr(i + 1, 2)) : std::nullopt;
    if (byte) {
      out += static_cast<char>(*byte);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string relationshipsPartOf(std::string_view part) {
  if (!part.empty() && part.front() == '/') part.remove_prefix(1);
  const std::size_t slash = part.rfind('/');
  if (slash == std::string_view::npos) return "_rels/" + std::string(part) + ".rels";
  return std::string(part.substr(0, slash + 1)) + "_rels/" + std::string(part.substr(slash + 1)) + ".rels";
}

std::string resolveTarget(std::string_view sourcePart, std::string_view target) {
  const std::string decoded = percentDecoded(target);
  std::vector<std::string> segments;
  std::string_view path = decoded;
  if (!path.empty() && path.front() == '/') {
    path.remove_prefix(1);
  } else {
    std::string_view folder = sourcePart;
    if (!folder.empty() && folder.front() == '/') folder.remove_prefix(1);
    const std::size_t slash = folder.rfind('/');
    folder = slash == std::string_view::npos ? std::string_view() : folder.substr(0, slash);
    while (!folder.empty()) {
      const std::size_t next = folder.find('/');
      segments.emplace_back(folder.substr(0, next));
      folder = next == std::string_view::npos ? std::string_view() : folder.substr(next + 1);
    }
  }
  while (!path.empty()) {
    const std::size_t next = path.find('/');
    const std::string_view segment = path.substr(0, next);
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.emplace_back(segment);
    }
    path = next == std::string_view::npos ? std::string_view() : path.substr(next + 1);
  }
  std::string out;
  for (const std::string& segment : segments) {
    if (!out.empty()) out += '/';
    out += segment;
  }
  return out;
}

std::string writeRelationships(const std::vector<Relationship>& relationships) {
  XmlWriter xml;
  xml.start("Relationships");
  xml.attr("xmlns", names::kPackageRelNs);
  for (const Relationship& relationship : relationships) {
    xml.start("Relationship");
    xml.attr("Id", relationship.id);
    xml.attr("Type", relationship.type);
    xml.attr("Target", relationship.target);
    if (relationship.external) xml.attr("TargetMode", "External");
    xml.end();
  }
  return xml.finish();
}

std::vector<Relationship> readRelationships(PackageReader& package, std::string_view sourcePart) {
  std::vector<Relationship> relationships;
  const std::string relsPart = relationshipsPartOf(sourcePart);
  if (!package.has(relsPart)) return relationships;
  const XmlPart xml(package.read(relsPart), package.fileName(), relsPart);
  forEachChild(xml.root(), "Relationship", [&](const pugi::xml_node& node) {
    Relationship relationship;
    relationship.id = value(node, "Id");
    relationship.type = value(node, "Type");
    relationship.external = std::string_view(value(node, "TargetMode")) == "External";
    const std::string_view target = value(node, "Target");
    relationship.target = relationship.external ? std::string(target) : resolveTarget(sourcePart, target);
    relationships.push_back(std::move(relationship));
  });
  return relationships;
}

bool typeEndsWith(std::string_view type, std::string_view suffix) {
  return type.size() >= suffix.size() && type.substr(type.size() - suffix.size()) == suffix;
}

}  // namespace tallowin::files::xlsx
