#pragma once

#include <cstdint>

#include <pugixml.hpp>

#include "files/xlsx/XmlWriter.h"
#include "host/Shapes.h"
#include "host/Worksheet.h"

namespace tallowin::files::xlsx {

// A corner of a shape as the drawing parts place it: a cell (from 0) and
// the offset into it, in EMU (12700 to the point).
struct CellCorner {
  std::int32_t col = 0;
  std::int64_t colOffset = 0;
  std::int32_t row = 0;
  std::int64_t rowOffset = 0;
};

struct CellAnchor {
  CellCorner from;
  CellCorner to;
};

inline constexpr std::int64_t kEmuPerPoint = 12700;
inline constexpr std::int64_t kEmuPerPixel = 9525;  // at 96 pixels to the inch
// What a reader takes from a file's anchor: shapes lie near the cells they
// serve, and finding a cell far down walks every row above it.
inline constexpr std::int64_t kMaxAnchorRow = 65535;
inline constexpr std::int64_t kMaxAnchorCol = 16383;
inline constexpr std::int64_t kMaxAnchorOffset = 100'000'000;

// The cells under a shape's bounds, by the sheet's column widths and row
// heights as the spreadsheet lays them out; and the bounds back from them.
CellAnchor anchorOf(host::Worksheet& sheet, const host::ShapeBounds& bounds);
host::ShapeBounds boundsOf(host::Worksheet& sheet, const CellAnchor& anchor);

// An <xdr:from> or <xdr:to> of a drawing anchor (or a control's <from>,
// <to>, whose children are the drawing's), bounded as above.
CellCorner readCorner(const pugi::xml_node& node);
void writeCorner(XmlWriter& xml, std::string_view element, const CellCorner& corner);

}  // namespace tallowin::files::xlsx
