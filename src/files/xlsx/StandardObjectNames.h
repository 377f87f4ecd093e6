#pragma once

#include <string_view>

// The namespaces, content types and relationship types of the standard
// drawing, chart and form-control parts.
namespace tallowin::files::xlsx::names {

inline constexpr std::string_view kSpreadsheetDrawingNs =
    "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
inline constexpr std::string_view kDrawingMainNs = "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr std::string_view kChartNs = "http://schemas.openxmlformats.org/drawingml/2006/chart";
inline constexpr std::string_view kMarkupCompatibilityNs =
    "http://schemas.openxmlformats.org/markup-compatibility/2006";
inline constexpr std::string_view kX14Ns = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main";
inline constexpr std::string_view kVmlNs = "urn:schemas-microsoft-com:vml";
inline constexpr std::string_view kVmlOfficeNs = "urn:schemas-microsoft-com:office:office";
inline constexpr std::string_view kVmlExcelNs = "urn:schemas-microsoft-com:office:excel";

inline constexpr std::string_view kDrawingType = "application/vnd.openxmlformats-officedocument.drawing+xml";
inline constexpr std::string_view kChartType = "application/vnd.openxmlformats-officedocument.drawingml.chart+xml";
inline constexpr std::string_view kVmlDrawingType = "application/vnd.openxmlformats-officedocument.vmlDrawing";
inline constexpr std::string_view kCtrlPropType = "application/vnd.ms-excel.controlproperties+xml";

inline constexpr std::string_view kDrawingRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
inline constexpr std::string_view kChartRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart";
inline constexpr std::string_view kVmlDrawingRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/vmlDrawing";
inline constexpr std::string_view kCtrlPropRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/ctrlProp";

inline constexpr std::string_view kDrawingSuffix = "/drawing";
inline constexpr std::string_view kVmlDrawingSuffix = "/vmlDrawing";
inline constexpr std::string_view kCtrlPropSuffix = "/ctrlProp";

}  // namespace tallowin::files::xlsx::names
