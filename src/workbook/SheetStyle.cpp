#include "workbook/SheetStyle.h"

#include "host/ColumnWidth.h"

namespace tallowin::workbook::style {

void title(const host::Range& cell) {
  cell.Font().Bold(true);
  cell.Font().Size(kTitleSize);
  cell.EntireRow().RowHeight(kTitleRowHeight);
}

void section(const host::Range& cell) {
  cell.Font().Bold(true);
  cell.Font().Size(kSectionSize);
}

void heading(const host::Range& cells) {
  cells.Font().Bold(true);
  cells.HorizontalAlignment(host::xlCenter);
  cells.VerticalAlignment(host::xlCenter);
  cells.ShrinkToFit(true);
}

void label(const host::Range& cell) {
  cell.HorizontalAlignment(host::xlRight);
  cell.Font().Bold(true);
}

void note(const host::Range& cell) { cell.Font().Size(kNoteSize); }

void lines(const host::Range& cells, std::initializer_list<Line> table, int colorIndex) {
  for (const Line& line : table) {
    const host::Border border = cells.Borders(line.edge);
    border.LineStyle(host::xlContinuous);
    border.Weight(line.weight);
    border.ColorIndex(colorIndex);
  }
}

void grid(const host::Range& cells) {
  host::Borders all = cells.Borders();
  all.LineStyle(host::xlContinuous);
  all.Weight(host::xlThin);
  all.ColorIndex(host::xlColorIndexAutomatic);
}

void underline(const host::Range& cells) {
  lines(cells, {{host::xlEdgeBottom, host::xlThin}}, host::xlColorIndexAutomatic);
}

void columnWidths(host::Worksheet& sheet, std::initializer_list<std::pair<int, double>> widths) {
  for (const auto& [column, width] : widths) sheet.Columns(column).ColumnWidth(width);
}

host::ShapeBounds boundsOver(host::Worksheet& sheet, std::string_view address) {
  const engine::Area area = sheet.Range(address).area();
  host::ShapeBounds bounds;
  for (int c = 1; c <= area.right; ++c) {
    const double points = host::columnWidthPoints(sheet.Columns(c).ColumnWidth());
    (c < area.left ? bounds.left : bounds.width) += points;
  }
  for (int r = 1; r <= area.bottom; ++r) {
    const double points = sheet.Rows(r).RowHeight();
    (r < area.top ? bounds.top : bounds.height) += points;
  }
  return bounds;
}

}  // namespace tallowin::workbook::style
