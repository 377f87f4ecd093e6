#pragma once

#include <QPointF>
#include <QRectF>

#include "host/Shapes.h"

namespace tallowin::app {

class SheetGeometry;

// What a press of the mouse on a form control asks for, worked out from
// where the control is drawn (the same layout as print::ControlPainter).
struct ControlPress {
  enum class Kind {
    Nothing,    // a chart, or the empty part of a list
    Click,      // a command button: its macro runs
    SetValue,   // an item of a list box, an arrow or the track of a scroll bar
    OpenList,   // a drop-down: its items are offered
    DragThumb,  // a scroll bar's thumb: it follows the mouse (thumbValue)
  };
  Kind kind = Kind::Nothing;
  int value = 0;  // for SetValue and DragThumb (the value now)
};

// `place` is where the control is drawn in pixels, `pixelsPerPoint` the
// view's zoom. A scroll bar's arrows step by SmallChange, its track on
// either side of the thumb by LargeChange, as in the spreadsheet.
ControlPress pressOn(const host::Shape& control, const QRectF& place, QPointF at, double pixelsPerPoint);

// The value of a scroll bar whose thumb is dragged to `at`: the thumb's
// middle under the mouse, held within the track; Min at its start, Max at
// its end.
int thumbValue(const host::Shape& bar, const QRectF& place, QPointF at, double pixelsPerPoint);

// The visible control or chart drawn at a pixel of the view, the top one
// first; nullptr for none.
host::Shape* shapeAt(const SheetGeometry& geometry, host::Worksheet& sheet, QPointF at);

}  // namespace tallowin::app
