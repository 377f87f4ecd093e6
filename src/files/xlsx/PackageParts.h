#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tallowin::files::xlsx {

// [Content_Types].xml: the defaults for .rels and .xml, and an override for
// each part (name without the leading slash, content type).
std::string writeContentTypes(const std::vector<std::pair<std::string, std::string_view>>& parts);

// docProps/core.xml and docProps/app.xml. They carry no time, so the same
// workbook always gives the same package.
std::string writeCoreProperties();
std::string writeAppProperties();

}  // namespace tallowin::files::xlsx
