#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "files/xlsx/Package.h"
#include "files/xlsx/Report.h"
#include "files/xlsx/ShapeAnchor.h"
#include "files/xlsx/SheetContext.h"
#include "host/Workbook.h"

namespace tallowin::files::xlsx {

// The sheets' charts and form controls in the standard parts, beside our
// own part, so that other programs show them and keep them when they save:
//
//   xl/worksheets/sheetN.xml        <drawing r:id="rId1"/> <legacyDrawing r:id="rId2"/>
//                                   <controls> (x14, in mc:AlternateContent) a <control
//                                   shapeId r:id="rId3…" name> with its anchor each
//   xl/worksheets/_rels/sheetN.xml.rels
//   xl/drawings/drawingN.xml (+ rels)   the charts' anchors   (DrawingChart)
//   xl/charts/chartK.xml                one chart             (DrawingChart)
//   xl/drawings/vmlDrawingN.vml         the controls          (VmlDrawing)
//   xl/ctrlProps/ctrlPropK.xml          one control           (FormControlParts)
//
// N is the sheet's tab position from 1, K counts over the workbook in tab
// order. Our reader reads these only when our own part is absent.

// The sheet part's elements, each at its place in the worksheet's order.
void writeDrawingElement(SheetWriteContext& context);
void writeLegacyDrawingElement(SheetWriteContext& context);
void writeControlsElement(SheetWriteContext& context);

// The parts, their relationships and their content types.
void addStandardObjectParts(host::Workbook& book, PackageWriter& package,
                            std::vector<std::pair<std::string, std::string_view>>& types);

// What a worksheet part says of its drawings and controls, kept while the
// other sheets are read.
struct SheetObjectReferences {
  struct Control {
    std::int64_t shapeId = 0;
    std::string relationshipId;
    std::string name;
    std::optional<CellAnchor> anchor;  // the x14 control's own, when it has one
  };
  std::string drawingId;
  std::string legacyDrawingId;
  std::vector<Control> controls;
};
SheetObjectReferences readSheetObjectReferences(const pugi::xml_node& worksheet);

// Puts the charts and controls of the standard parts on the sheet. A part
// that cannot be read, or an object that cannot be restored, is noted in the
// report and left out.
void readStandardObjects(PackageReader& package, const std::string& sheetPart, const SheetObjectReferences& references,
                         host::Worksheet& sheet, Report& report, std::size_t& shapesRead, std::size_t maxShapes);

}  // namespace tallowin::files::xlsx
