#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>

#include "host/Host.h"

// The look shared by the sheets of the prepared class workbook: titles,
// headings, labels, notes, framed tables, column widths, and where a shape
// sits over a block of cells. The font is the host's standard 宋体 12;
// titles and headings only change its size and weight.
namespace tallowin::workbook::style {

inline constexpr double kTitleSize = 16;
inline constexpr double kSectionSize = 13;
inline constexpr double kNoteSize = 10;
inline constexpr double kTitleRowHeight = 27;

// A sheet title: bold 16 points in a taller row.
void title(const host::Range& cell);
// A section heading inside a sheet: bold 13 points.
void section(const host::Range& cell);
// Column headings: bold, centred both ways.
void heading(const host::Range& cells);
// The label left of an input cell: right-aligned beside it.
void label(const host::Range& cell);
// A hint for the teacher: 10 points.
void note(const host::Range& cell);

// One line of a framed table and its weight.
struct Line {
  host::XlBordersIndex edge;
  host::XlBorderWeight weight;
};
// Draws continuous lines of one colour index on the range.
void lines(const host::Range& cells, std::initializer_list<Line> table, int colorIndex);
// Thin lines round and between every cell, in the automatic colour.
void grid(const host::Range& cells);
// A line under each cell: where the teacher types.
void underline(const host::Range& cells);

// Column widths, in characters of the standard font, by column number.
void columnWidths(host::Worksheet& sheet, std::initializer_list<std::pair<int, double>> widths);

// Where a shape covering the block of cells `address` ("B3:L27") sits, in
// points from the sheet's top left corner.
host::ShapeBounds boundsOver(host::Worksheet& sheet, std::string_view address);

}  // namespace tallowin::workbook::style
