#include "print/JobRenderer.h"

#include <chrono>
#include <ctime>
#include <filesystem>

#include <fmt/format.h>

#include "host/Error.h"
#include "host/Shapes.h"
#include "host/Workbook.h"
#include "host/Worksheet.h"
#include "print/CellPainter.h"
#include "print/ChartPainter.h"
#include "print/HeaderFooter.h"
#include "print/Pagination.h"
#include "print/PrintedExtent.h"
#include "print/RowAutoFit.h"
#include "print/SheetMetrics.h"

namespace tallowin::print {
namespace {

// The sheet point where a column starts, from A1's corner.
double sheetX(const SheetMetrics& metrics, std::int32_t column) {
  double x = 0;
  for (std::int32_t c = 1; c < column; ++c) x += metrics.columnWidth(c);
  return x;
}
double sheetY(const SheetMetrics& metrics, std::int32_t row) {
  double y = 0;
  for (std::int32_t r = 1; r < row; ++r) y += metrics.rowHeight(r);
  return y;
}

// Charts stand over the page's own cells (not its titles): each is drawn
// where its cells are printed and cut off at the page's edge.
void paintCharts(host::Worksheet& sheet, const FittedSheetMetrics& metrics, const PageLayout& page,
                 const PageGrid& grid, PdfDocument& document, bool blackAndWhite) {
  if (page.titleColumnCount >= page.columns.size() || page.titleRowCount >= page.rows.size()) return;
  const double bodyLeft = grid.x[page.titleColumnCount];
  const double bodyTop = grid.y[page.titleRowCount];
  const double originX = bodyLeft - sheetX(metrics, page.columns[page.titleColumnCount]);
  const double originY = bodyTop - sheetY(metrics, page.rows[page.titleRowCount]);
  const double right = grid.x.back();
  const double bottom = grid.y.back();
  ChartPainter painter(document.cairo(), document.text(), blackAndWhite);
  host::Shapes& shapes = sheet.Shapes();
  for (int i = 1; i <= shapes.Count(); ++i) {
    host::Shape& shape = shapes(i);
    if (shape.kind() != host::ShapeKind::Chart) continue;
    const host::ShapeBounds box{originX + shape.Left(), originY + metrics.fittedY(shape.Top()), shape.Width(),
                                shape.Height()};
    if (box.left >= right || box.top >= bottom || box.left + box.width <= bodyLeft || box.top + box.height <= bodyTop)
      continue;
    cairo_t* cairo = document.cairo();
    cairo_save(cairo);
    cairo_rectangle(cairo, bodyLeft, bodyTop, right - bodyLeft, bottom - bodyTop);
    cairo_clip(cairo);
    painter.paint(shape.Chart(), box, page.scale);
    cairo_restore(cairo);
  }
}

// A print area prints as it is set, blank cells and all; the used range a
// sheet prints without one ends at its last cell that shows something.
std::vector<engine::Area> printedAreas(const host::PrintJob& job) {
  if (!job.pageSetup.printArea.empty() || job.sheet->Shapes().Count() > 0) return job.areas;
  std::vector<engine::Area> areas;
  for (const engine::Area& area : job.areas)
    if (const std::optional<engine::Area> extent = printedExtent(job.sheet->engine(), area)) areas.push_back(*extent);
  return areas;
}

enum class Side { Left, Center, Right };

// One section of a header or footer, in paper points: headers hang from
// the header margin, footers stand on the footer margin.
void paintSection(PdfDocument& document, const std::string& section, Side side, bool footer,
                  const host::PageSetupValues& setup, const PaperSize& paper, const PageFields& fields) {
  if (section.empty()) return;
  const std::vector<TextRun> runs = headerFooterRuns(section, fields, engine::Font{});
  if (runs.empty()) return;
  TextLayout& text = document.text();
  text.set(runs);
  const TextExtent extent = text.extent();
  const double x = side == Side::Left     ? setup.leftMargin
                   : side == Side::Center ? (paper.width - extent.width) / 2
                                          : paper.width - setup.rightMargin - extent.width;
  const double y = footer ? paper.height - setup.footerMargin - extent.height : setup.headerMargin;
  cairo_set_source_rgb(document.cairo(), 0, 0, 0);
  text.draw(x, y);
}

void paintHeaderAndFooter(PdfDocument& document, const host::PageSetupValues& setup, const PaperSize& paper,
                          const PageFields& fields) {
  paintSection(document, setup.leftHeader, Side::Left, false, setup, paper, fields);
  paintSection(document, setup.centerHeader, Side::Center, false, setup, paper, fields);
  paintSection(document, setup.rightHeader, Side::Right, false, setup, paper, fields);
  paintSection(document, setup.leftFooter, Side::Left, true, setup, paper, fields);
  paintSection(document, setup.centerFooter, Side::Center, true, setup, paper, fields);
  paintSection(document, setup.rightFooter, Side::Right, true, setup, paper, fields);
}

}  // namespace

PrintMoment printMomentNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  return {fmt::format("{}/{}/{}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
          fmt::format("{}:{:02}", local.tm_hour, local.tm_min)};
}

int renderJob(const host::PrintJob& job, PdfDocument& document, const PrintMoment& moment) {
  if (!job.sheet) throw host::Error(host::kRefused, "打印任务没有指明工作表");
  host::Worksheet& sheet = *job.sheet;
  const FittedSheetMetrics metrics(sheet.engine(), document.measuringText());
  const host::PageSetupValues& setup = job.pageSetup;
  const Pagination pagination = paginate(metrics, setup, printedAreas(job));

  PageFields fields;
  fields.pages = static_cast<int>(pagination.pages.size());
  fields.date = moment.date;
  fields.time = moment.time;
  fields.fileName = sheet.Parent().Name();
  fields.folder = std::filesystem::path(sheet.Parent().path()).parent_path().string();
  fields.sheetName = job.sheetName;
  const int firstNumber = setup.firstPageNumber == host::xlAutomatic ? 1 : setup.firstPageNumber;

  int index = 0;
  for (const PageLayout& page : pagination.pages) {
    cairo_t* cairo = document.beginPage(pagination.paper);
    const PageGrid grid = pageGrid(metrics, page);
    cairo_save(cairo);
    cairo_translate(cairo, page.left, page.top);
    cairo_scale(cairo, page.scale, page.scale);
    document.text().contextChanged();
    const double roomLeft = (setup.leftMargin - page.left) / page.scale;
    const double roomRight = (pagination.paper.width - setup.rightMargin - page.left) / page.scale;
    CellPainter(cairo, document.text(), sheet.engine(), setup.blackAndWhite)
        .paint(page, grid, setup.printGridlines, roomLeft, roomRight);
    paintCharts(sheet, metrics, page, grid, document, setup.blackAndWhite);
    cairo_restore(cairo);
    document.text().contextChanged();
    fields.page = firstNumber + index++;
    paintHeaderAndFooter(document, setup, pagination.paper, fields);
  }
  return index;
}

}  // namespace tallowin::print
