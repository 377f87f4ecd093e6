#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "engine/Format.h"
#include "files/xlsx/Report.h"
#include "files/xlsx/StylesXml.h"
#include "files/xlsx/XmlReader.h"
#include "host/Workbook.h"

namespace tallowin::files::xlsx {

// Our own part, xl/tallowin/objects.xml: the sheets' shapes, controls and
// charts, and what the standard elements cannot hold exactly (see
// docs/files/xlsx.md). Other programs ignore it; its `version` says which layout
// of the part this is.
//
//   <objects xmlns="urn:tallowin:xlsx:objects" version="1">
//     <format xf="3"><edge side="left" style="2" weight="3" color="-4105"/>…</format>
//     <name name="成绩" sheet="1"/>                  the sheet a name's references mean
//     <sheet index="0">                               by tab position
//       <view …/> <protection …/> <column …/> <validation …/> <margins …/> <headerFooter …/>
//       <commandButton …/> <dropDown …/> <listBox …/> <scrollBar …/>
//       <chart …><series …/><axis …/></chart>
//     </sheet>
//   </objects>
inline constexpr int kObjectsPartVersion = 1;

// The part's text; empty when the workbook needs nothing of it. `sheetExtras`
// are the sheet writers' fragments, by tab position.
std::string writeHostPart(host::Workbook& book, const StyleWriter& styles, const std::vector<std::string>& sheetExtras);

// The part as read: its elements for each sheet and the workbook.
class HostPart {
 public:
  // An empty part (a file we did not write).
  HostPart() = default;
  HostPart(std::string bytes, std::string_view fileName, std::string_view partName, Report& report);

  // Whether the file holds our part at all.
  bool present() const { return static_cast<bool>(xml_); }
  // The sheet's element; an empty node when there is none.
  pugi::xml_node sheet(std::size_t index) const;
  // The formats by cellXfs index whose borders the part keeps exactly.
  void applyFormats(std::vector<engine::CellFormat>& formats) const;
  // The sheet (tab position) whose cells a name's unqualified references meant.
  std::optional<std::size_t> nameSheet(std::string_view name) const;

 private:
  std::unique_ptr<XmlPart> xml_;
  pugi::xml_node root_;
};

// Puts the shapes, controls and charts of the sheet's element on the sheet;
// one that cannot be restored is noted in the report and left out.
void readShapes(const pugi::xml_node& sheetExtras, host::Worksheet& sheet, Report& report, std::size_t& shapesRead,
                std::size_t maxShapes);

}  // namespace tallowin::files::xlsx
