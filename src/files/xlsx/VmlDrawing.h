#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "files/xlsx/FormControl.h"

namespace tallowin::files::xlsx {

// xl/drawings/vmlDrawingN.vml: the legacy drawing of a sheet's form
// controls, which LibreOffice and every version of the spreadsheet read.
// Each control is a v:shape with an x:ClientData of its ObjectType, its
// anchor in cells and pixels, and its settings.
struct VmlControl {
  std::int64_t shapeId = 0;  // "_x0000_s1025" is 1025; the sheet's <control shapeId> names it
  FormControl control;
};

// Shape ids come in blocks of 1024 per drawing: drawing n holds n*1024+1 on.
std::int64_t firstShapeId(std::size_t drawingNumber);

std::string writeVmlDrawing(std::size_t drawingNumber, const std::vector<FormControl>& controls);
// The form controls of a legacy drawing, and how many shapes of other kinds
// (comments, check boxes, pictures) it passed over.
struct VmlDrawingContents {
  std::vector<VmlControl> controls;
  std::size_t comments = 0;
  std::size_t others = 0;
};
VmlDrawingContents readVmlDrawing(const pugi::xml_node& root);

}  // namespace tallowin::files::xlsx
