#include "app/SheetImage.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <cairo.h>

#include "print/CairoHandles.h"
#include "print/CellPainter.h"
#include "print/TextLayout.h"

namespace tallowin::app {
namespace {

// The part [from, to) of an axis's indices.
std::vector<std::int32_t> slice(const ViewAxis& axis, std::size_t from, std::size_t to) {
  return {axis.indices.begin() + static_cast<std::ptrdiff_t>(from),
          axis.indices.begin() + static_cast<std::ptrdiff_t>(to)};
}

// The screen's gridlines: one light pixel on each cell edge, drawn first so
// borders and text lie over them. (The painter's own are paper hairlines.)
void paintGridlines(cairo_t* cairo, const SheetGeometry& geometry) {
  const double right = std::min(geometry.columns().edges.back(), geometry.viewSize().width());
  const double bottom = std::min(geometry.rows().edges.back(), geometry.viewSize().height());
  cairo_save(cairo);
  cairo_set_source_rgb(cairo, 0.85, 0.85, 0.85);
  cairo_set_line_width(cairo, 1);
  for (double x : geometry.columns().edges) {
    cairo_move_to(cairo, std::floor(x) - 0.5, geometry.rows().edges.front());
    cairo_line_to(cairo, std::floor(x) - 0.5, bottom);
  }
  for (double y : geometry.rows().edges) {
    cairo_move_to(cairo, geometry.columns().edges.front(), std::floor(y) - 0.5);
    cairo_line_to(cairo, right, std::floor(y) - 0.5);
  }
  cairo_stroke(cairo);
  cairo_restore(cairo);
}

}  // namespace

struct SheetImage::Cairo {
  print::CairoSurfacePtr surface;
  print::CairoContextPtr context;
  int width = 0;
  int height = 0;
};

SheetImage::SheetImage() = default;
SheetImage::~SheetImage() = default;

QImage SheetImage::paint(const host::Worksheet& sheet, const SheetGeometry& geometry) {
  const int width = std::max(1, static_cast<int>(geometry.viewSize().width()));
  const int height = std::max(1, static_cast<int>(geometry.viewSize().height()));
  if (!cairo_ || cairo_->width != width || cairo_->height != height) {
    auto made = std::make_unique<Cairo>();
    made->surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    made->context.reset(cairo_create(made->surface.get()));
    made->width = width;
    made->height = height;
    cairo_ = std::move(made);
    if (text_)
      text_->retarget(cairo_->context.get());
    else
      text_ = std::make_unique<print::TextLayout>(cairo_->context.get());
  }
  cairo_t* const context = cairo_->context.get();
  cairo_save(context);
  cairo_set_source_rgb(context, 1, 1, 1);
  cairo_paint(context);

  paintGridlines(context, geometry);
  const ViewAxis& rows = geometry.rows();
  const ViewAxis& columns = geometry.columns();
  const double scale = geometry.pixelsPerPoint();
  print::TextLayout& text = *text_;
  text.contextChanged();
  print::CellPainter painter(context, text, sheet.engine(), false);
  const print::EngineSheetMetrics metrics(sheet.engine());
  // The four panes: frozen rows or the rest, by frozen columns or the rest.
  const std::pair<std::size_t, std::size_t> rowParts[] = {{0, rows.frozenCount},
                                                          {rows.frozenCount, rows.indices.size()}};
  const std::pair<std::size_t, std::size_t> columnParts[] = {{0, columns.frozenCount},
                                                             {columns.frozenCount, columns.indices.size()}};
  for (const auto& [rowFrom, rowTo] : rowParts) {
    for (const auto& [columnFrom, columnTo] : columnParts) {
      if (rowFrom == rowTo || columnFrom == columnTo) continue;
      print::PageLayout pane;
      pane.rows = slice(rows, rowFrom, rowTo);
      pane.columns = slice(columns, columnFrom, columnTo);
      pane.scale = scale;
      const print::PageGrid grid = print::pageGrid(metrics, pane);
      const double left = columns.edges[columnFrom], top = rows.edges[rowFrom];
      const double right = std::min(columns.edges[columnTo], geometry.viewSize().width());
      const double bottom = std::min(rows.edges[rowTo], geometry.viewSize().height());
      cairo_save(context);
      cairo_rectangle(context, left, top, right - left, bottom - top);
      cairo_clip(context);
      cairo_translate(context, left, top);
      cairo_scale(context, scale, scale);
      text.contextChanged();
      painter.paint(pane, grid, false, 0, (right - left) / scale);
      cairo_restore(context);
    }
  }
  cairo_restore(context);
  cairo_surface_t* const surface = cairo_->surface.get();
  cairo_surface_flush(surface);
  const QImage view(cairo_image_surface_get_data(surface), width, height, cairo_image_surface_get_stride(surface),
                    QImage::Format_ARGB32_Premultiplied);
  return view.copy();
}

}  // namespace tallowin::app
