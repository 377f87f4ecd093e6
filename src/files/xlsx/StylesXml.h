#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "engine/Format.h"

namespace tallowin::files::xlsx {

class Report;

// Builds the styles part from the formats the workbook uses. Each format
// gets a cellXfs index the first time it is asked for (the default format
// is always 0), so the same walk over the same workbook gives the same
// part. Fonts, borders and number formats are shared between formats.
class StyleWriter {
 public:
  explicit StyleWriter(const engine::StyleTable& table);
  std::uint32_t xfIndex(engine::StyleId id);
  std::string write() const;
  // The formats whose borders the standard elements cannot hold exactly (a
  // dashed line of thick weight, say), by cellXfs index; our own part keeps them.
  std::vector<std::pair<std::uint32_t, engine::CellFormat>> inexactFormats() const;

 private:
  const engine::StyleTable& table_;
  std::vector<std::int64_t> xfOfStyle_;  // -1: not used yet
  std::vector<engine::StyleId> styleOfXf_;
};

// The cell formats of a styles part, by cellXfs index; formats the file has
// that the host does not model (fills, font colours) are noted in the report.
std::vector<engine::CellFormat> readStyles(const pugi::xml_node& styleSheet, std::string_view fileName,
                                           std::size_t maxStyles, Report& report);

// The number format text of a built-in number format id ("0.00" for 2);
// empty for an id without a text of its own.
std::string_view builtinNumberFormat(std::int64_t id);

}  // namespace tallowin::files::xlsx
