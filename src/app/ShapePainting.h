#pragma once

#include <QImage>

#include "app/SheetGeometry.h"

namespace tallowin::app {

// Paints the sheet's visible form controls and charts over the cells in
// `frame`, where the sheet places them, with the print module's painters
// (print::ControlPainter, print::ChartPainter), so a control or the growth
// chart looks on screen as it prints. Nothing is painted over the headings.
void paintShapes(QImage& frame, host::Worksheet& sheet, const SheetGeometry& geometry);

}  // namespace tallowin::app
