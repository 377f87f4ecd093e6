#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "files/xlsx/Package.h"
#include "files/xlsx/Report.h"
#include "host/Chart.h"
#include "host/Shapes.h"
#include "host/Worksheet.h"

namespace tallowin::files::xlsx {

// The charts of a sheet as other programs read them: a drawing part
// (xl/drawings/drawingN.xml) that anchors a graphic frame over the shape's
// cells for each chart object, and a DrawingML chart part for each
// (xl/charts/chartN.xml) holding the series' ranges with the values they
// show now, so a program that cannot compute them still draws them.
//
// Only line charts (with or without markers) are carried; another kind
// stays in our own part alone.
bool hasStandardChart(host::Shape& shape);

// The drawing part; the i-th chart's relationship is "rId<i+1>".
std::string writeChartDrawing(host::Worksheet& sheet, const std::vector<host::Shape*>& charts);
std::string writeChartPart(host::Chart& chart);

// Puts the charts of a drawing part on the sheet, as chart objects (an
// anchor that is not a chart is passed over). A chart that cannot be
// restored is noted and left out.
void readChartDrawing(PackageReader& package, const std::string& drawingPart, host::Worksheet& sheet, Report& report,
                      std::size_t& shapesRead, std::size_t maxShapes);

}  // namespace tallowin::files::xlsx
