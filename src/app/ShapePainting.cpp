#include "app/ShapePainting.h"

#include <memory>

#include <cairo.h>

#include "app/ScreenText.h"
#include "host/Chart.h"
#include "print/CairoHandles.h"
#include "print/ChartPainter.h"
#include "print/ControlPainter.h"
#include "print/TextLayout.h"

namespace tallowin::app {

void paintShapes(QImage& frame, host::Worksheet& sheet, const SheetGeometry& geometry) {
  host::Shapes& shapes = sheet.Shapes();
  if (shapes.Count() == 0 || frame.format() != QImage::Format_ARGB32_Premultiplied) return;
  // Cairo's ARGB32 is Qt's premultiplied ARGB32 word for word, so cairo
  // paints straight into the frame.
  print::CairoSurfacePtr surface(cairo_image_surface_create_for_data(
      frame.bits(), CAIRO_FORMAT_ARGB32, frame.width(), frame.height(), static_cast<int>(frame.bytesPerLine())));
  print::CairoContextPtr cairo(cairo_create(surface.get()));
  const double left = geometry.rowHeadingWidth();
  cairo_rectangle(cairo.get(), left, kColumnHeadingHeight, frame.width() - left, frame.height() - kColumnHeadingHeight);
  cairo_clip(cairo.get());
  print::TextLayout& text = screenTextOn(cairo.get());
  const double scale = geometry.pixelsPerPoint();
  for (int i = 1; i <= shapes.Count(); ++i) {
    host::Shape& shape = shapes(i);
    const auto place = shape.Visible() ? geometry.shapeRect(shape.bounds()) : std::nullopt;
    const auto shown = place ? geometry.shapeShown(shape.bounds()) : std::nullopt;
    if (!shown) continue;
    // The painters work in sheet points from the shape's corner.
    cairo_save(cairo.get());
    cairo_rectangle(cairo.get(), shown->left(), shown->top(), shown->width(), shown->height());
    cairo_clip(cairo.get());
    cairo_translate(cairo.get(), place->left(), place->top());
    cairo_scale(cairo.get(), scale, scale);
    text.contextChanged();
    const host::ShapeBounds box{0, 0, shape.Width(), shape.Height()};
    if (shape.kind() == host::ShapeKind::Chart)
      print::ChartPainter(cairo.get(), text, false).paint(shape.Chart(), box, 1);
    else
      print::ControlPainter(cairo.get(), text, false).paint(shape, box, 1);
    cairo_restore(cairo.get());
  }
  cairo_surface_flush(surface.get());
}

}  // namespace tallowin::app
