#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/xlsx/Package.h"

namespace tallowin::files::xlsx {

// One relationship of a part: its id, type and target. The reader resolves
// an internal target to the part name it means ("xl/worksheets/sheet1.xml").
struct Relationship {
  std::string id;
  std::string type;
  std::string target;
  bool external = false;
};

// The .rels part that belongs to a part: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
std::string relationshipsPartOf(std::string_view part);
// A target as written in the .rels of `sourcePart`, resolved to a part name:
// relative to the source's folder, or from the package root with a leading
// "/"; "." and ".." resolved and %XX escapes undone.
std::string resolveTarget(std::string_view sourcePart, std::string_view target);

std::string writeRelationships(const std::vector<Relationship>& relationships);
// The relationships of `sourcePart`; none when the package has no .rels for it.
std::vector<Relationship> readRelationships(PackageReader& package, std::string_view sourcePart);

bool typeEndsWith(std::string_view type, std::string_view suffix);

}  // namespace tallowin::files::xlsx
