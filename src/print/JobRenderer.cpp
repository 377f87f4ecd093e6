#include "print/JobRenderer.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

#include <fmt/format.h>

#include "host/Error.h"
#include "host/Shapes.h"
#include "host/Workbook.h"
#include "host/Worksheet.h"
#include "print/CellPainter.h"
#include "print/ChartPicture.h"
#include "print/ControlPainter.h"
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

// A shape prints when it is shown and flagged to print.
bool prints(const host::Shape& shape) { return shape.Visible() && shape.PrintObject(); }

// A shape as it lies on one page: its box in sheet points from the page's
// first cell, where its cells print.
struct PlacedShape {
  host::Shape* shape;
  host::ShapeBounds box;
};

// The shapes that print, bottom first: those shown and flagged to print,
// over the page's own cells (not its titles), each cut off at the page's
// edge. `clip` is given the part of the page they may cover.
std::vector<PlacedShape> placeShapes(host::Worksheet& sheet, const FittedSheetMetrics& metrics, const PageLayout& page,
                                     const PageGrid& grid, host::ShapeBounds& clip) {
  std::vector<PlacedShape> placed;
  if (page.titleColumnCount >= page.columns.size() || page.titleRowCount >= page.rows.size()) return placed;
  const double bodyLeft = grid.x[page.titleColumnCount];
  const double bodyTop = grid.y[page.titleRowCount];
  const double originX = bodyLeft - sheetX(metrics, page.columns[page.titleColumnCount]);
  const double originY = bodyTop - sheetY(metrics, page.rows[page.titleRowCount]);
  const double right = grid.x.back();
  const double bottom = grid.y.back();
  clip = {bodyLeft, bodyTop, right - bodyLeft, bottom - bodyTop};
  host::Shapes& shapes = sheet.Shapes();
  for (int i = 1; i <= shapes.Count(); ++i) {
    host::Shape& shape = shapes(i);
    if (!prints(shape)) continue;
    const host::ShapeBounds box{originX + shape.Left(), originY + metrics.fittedY(shape.Top()), shape.Width(),
                                shape.Height()};
    if (box.left >= right || box.top >= bottom || box.left + box.width <= bodyLeft || box.top + box.height <= bodyTop)
      continue;
    placed.push_back({&shape, box});
  }
  return placed;
}

bool holdsChart(const std::vector<PlacedShape>& shapes) {
  return std::any_of(shapes.begin(), shapes.end(),
                     [](const PlacedShape& placed) { return placed.shape->kind() == host::ShapeKind::Chart; });
}

// Controls are painted where they lie; charts go to the sink as pictures,
// in their place among the shapes.
void paintShapes(const std::vector<PlacedShape>& shapes, const host::ShapeBounds& clip, const PageLayout& page,
                 PageSink& pages, bool blackAndWhite) {
  for (const PlacedShape& placed : shapes) {
    if (placed.shape->kind() == host::ShapeKind::Chart) {
      pages.addChart(
          {chartPicture(placed.shape->Chart()), placed.box, clip, page.left, page.top, page.scale, blackAndWhite});
      continue;
    }
    cairo_t* cairo = pages.cairo();
    TextLayout& text = pages.text();
    cairo_save(cairo);
    cairo_translate(cairo, page.left, page.top);
    cairo_scale(cairo, page.scale, page.scale);
    text.contextChanged();
    cairo_rectangle(cairo, clip.left, clip.top, clip.width, clip.height);
    cairo_clip(cairo);
    ControlPainter(cairo, text, blackAndWhite).paint(*placed.shape, placed.box, page.scale);
    cairo_restore(cairo);
    text.contextChanged();
  }
}

// The cell under the farthest right and the farthest down any printed shape
// reaches, counted within `area`.
std::optional<engine::CellPos> shapesCorner(host::Worksheet& sheet, const FittedSheetMetrics& metrics,
                                            const engine::Area& area) {
  double right = -1;
  double bottom = -1;
  host::Shapes& shapes = sheet.Shapes();
  for (int i = 1; i <= shapes.Count(); ++i) {
    const host::Shape& shape = shapes(i);
    if (!prints(shape)) continue;
    right = std::max(right, shape.Left() + shape.Width());
    bottom = std::max(bottom, metrics.fittedY(shape.Top()) + shape.Height());
  }
  if (right < 0) return std::nullopt;
  std::int32_t column = 1;
  for (double x = metrics.columnWidth(1); column < area.right && x < right; x += metrics.columnWidth(column)) ++column;
  std::int32_t row = 1;
  for (double y = metrics.rowHeight(1); row < area.bottom && y < bottom; y += metrics.rowHeight(row)) ++row;
  return engine::CellPos{row, column};
}

// A print area prints as it is set, blank cells and all; the used range a
// sheet prints without one ends at its last cell that shows something, or
// as far as the shapes that print reach.
std::vector<engine::Area> printedAreas(const host::PrintJob& job, const FittedSheetMetrics& metrics) {
  if (!job.pageSetup.printArea.empty()) return job.areas;
  std::vector<engine::Area> areas;
  for (const engine::Area& area : job.areas) {
    std::optional<engine::Area> extent = printedExtent(job.sheet->engine(), area);
    const std::optional<engine::CellPos> corner = shapesCorner(*job.sheet, metrics, area);
    if (corner && corner->row >= area.top && corner->col >= area.left) {
      if (!extent) extent = engine::Area{area.top, area.left, area.top, area.left};
      extent->bottom = std::max(extent->bottom, corner->row);
      extent->right = std::max(extent->right, corner->col);
    }
    if (extent) areas.push_back(*extent);
  }
  return areas;
}

enum class Side { Left, Center, Right };

// One section of a header or footer, in paper points: headers hang from
// the header margin, footers stand on the footer margin.
void paintSection(PageSink& pages, const std::string& section, Side side, bool footer,
                  const host::PageSetupValues& setup, const PaperSize& paper, const PageFields& fields) {
  if (section.empty()) return;
  const std::vector<TextRun> runs = headerFooterRuns(section, fields, engine::Font{});
  if (runs.empty()) return;
  TextLayout& text = pages.text();
  text.set(runs);
  const TextExtent extent = text.extent();
  const double x = side == Side::Left     ? setup.leftMargin
                   : side == Side::Center ? (paper.width - extent.width) / 2
                                          : paper.width - setup.rightMargin - extent.width;
  const double y = footer ? paper.height - setup.footerMargin - extent.height : setup.headerMargin;
  cairo_set_source_rgb(pages.cairo(), 0, 0, 0);
  text.draw(x, y);
}

void paintHeaderAndFooter(PageSink& pages, const host::PageSetupValues& setup, const PaperSize& paper,
                          const PageFields& fields) {
  paintSection(pages, setup.leftHeader, Side::Left, false, setup, paper, fields);
  paintSection(pages, setup.centerHeader, Side::Center, false, setup, paper, fields);
  paintSection(pages, setup.rightHeader, Side::Right, false, setup, paper, fields);
  paintSection(pages, setup.leftFooter, Side::Left, true, setup, paper, fields);
  paintSection(pages, setup.centerFooter, Side::Center, true, setup, paper, fields);
  paintSection(pages, setup.rightFooter, Side::Right, true, setup, paper, fields);
}

}  // namespace

PrintMoment printMomentNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  return {fmt::format("{}/{}/{}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
          fmt::format("{}:{:02}", local.tm_hour, local.tm_min)};
}

JobPages::JobPages(const host::PrintJob& job, TextLayout& measuring, const PrintMoment& moment) : job_(job) {
  if (!job.sheet) throw host::Error(host::kRefused, "打印任务没有指明工作表");
  host::Worksheet& sheet = *job.sheet;
  metrics_ = std::make_unique<FittedSheetMetrics>(sheet.engine(), measuring);
  pagination_ = std::make_unique<Pagination>(paginate(*metrics_, job.pageSetup, printedAreas(job, *metrics_)));
  fields_ = std::make_unique<PageFields>();
  fields_->pages = static_cast<int>(pagination_->pages.size());
  fields_->date = moment.date;
  fields_->time = moment.time;
  fields_->fileName = sheet.Parent().Name();
  fields_->folder = std::filesystem::path(sheet.Parent().path()).parent_path().string();
  fields_->sheetName = job.sheetName;
}

JobPages::~JobPages() = default;

int JobPages::count() const { return static_cast<int>(pagination_->pages.size()); }

const PaperSize& JobPages::paper() const { return pagination_->paper; }

void JobPages::paint(int index, PageSink& pages) const {
  host::Worksheet& sheet = *job_.sheet;
  const host::PageSetupValues& setup = job_.pageSetup;
  const PageLayout& page = pagination_->pages.at(static_cast<std::size_t>(index));
  const PageGrid grid = pageGrid(*metrics_, page);
  host::ShapeBounds clip;
  const std::vector<PlacedShape> shapes = placeShapes(sheet, *metrics_, page, grid, clip);
  cairo_t* cairo = pages.beginPage(pagination_->paper, holdsChart(shapes));
  TextLayout& text = pages.text();
  cairo_save(cairo);
  cairo_translate(cairo, page.left, page.top);
  cairo_scale(cairo, page.scale, page.scale);
  text.contextChanged();
  const double roomLeft = (setup.leftMargin - page.left) / page.scale;
  const double roomRight = (pagination_->paper.width - setup.rightMargin - page.left) / page.scale;
  CellPainter(cairo, text, sheet.engine(), setup.blackAndWhite)
      .paint(page, grid, setup.printGridlines, roomLeft, roomRight);
  cairo_restore(cairo);
  text.contextChanged();
  paintShapes(shapes, clip, page, pages, setup.blackAndWhite);
  PageFields fields = *fields_;
  fields.page = (setup.firstPageNumber == host::xlAutomatic ? 1 : setup.firstPageNumber) + index;
  paintHeaderAndFooter(pages, setup, pagination_->paper, fields);
}

int renderJob(const host::PrintJob& job, PageSink& pages, const PrintMoment& moment) {
  const JobPages laidOut(job, pages.measuringText(), moment);
  for (int i = 0; i < laidOut.count(); ++i) laidOut.paint(i, pages);
  return laidOut.count();
}

}  // namespace tallowin::print
