#include "files/xlsx/HostPart.h"

#include <array>

#include "files/xlsx/PartNames.h"
#include "files/xlsx/XmlText.h"
#include "files/xlsx/XmlWriter.h"
#include "host/Chart.h"
#include "host/Error.h"
#include "host/Shapes.h"

namespace tallowin::files::xlsx {
namespace {

constexpr std::array<std::pair<engine::Edge, std::string_view>, 4> kEdges = {{
    {engine::Edge::Left, "left"},
    {engine::Edge::Top, "top"},
    {engine::Edge::Right, "right"},
    {engine::Edge::Bottom, "bottom"},
}};

constexpr std::array<std::pair<host::ShapeKind, std::string_view>, 5> kShapeElements = {{
    {host::ShapeKind::CommandButton, "commandButton"},
    {host::ShapeKind::DropDown, "dropDown"},
    {host::ShapeKind::ListBox, "listBox"},
    {host::ShapeKind::ScrollBar, "scrollBar"},
    {host::ShapeKind::Chart, "chart"},
}};

// ---- writing ----

void writeFormats(XmlWriter& xml, const StyleWriter& styles) {
  for (const auto& [xf, format] : styles.inexactFormats()) {
    xml.start("format");
    xml.attr("xf", xf);
    for (const auto& [edge, side] : kEdges) {
      const engine::Border& border = format.border(edge);
      xml.start("edge");
      xml.attr("side", side);
      xml.attr("style", static_cast<int>(border.style));
      xml.attr("weight", static_cast<int>(border.weight));
      xml.attr("color", border.colorIndex);
      xml.end();
    }
    xml.end();
  }
}

void writeAxis(XmlWriter& xml, host::Chart& chart, host::XlAxisType type) {
  host::Axis& axis = chart.Axes(type);
  xml.start("axis");
  xml.attr("type", static_cast<int>(type));
  // The scale belongs to a value axis (either axis of an XY chart).
  if (type == host::xlValue || chart.ChartType() == host::xlXYScatter) {
    xml.attrNumber("minimum", axis.MinimumScale());
    xml.attrBool("minimumAuto", axis.MinimumScaleIsAuto());
    xml.attrNumber("maximum", axis.MaximumScale());
    xml.attrBool("maximumAuto", axis.MaximumScaleIsAuto());
    xml.attrNumber("minorUnit", axis.MinorUnit());
    xml.attrBool("minorUnitAuto", axis.MinorUnitIsAuto());
    xml.attrNumber("majorUnit", axis.MajorUnit());
    xml.attrBool("majorUnitAuto", axis.MajorUnitIsAuto());
    xml.attr("scaleType", static_cast<int>(axis.ScaleType()));
    xml.attr("displayUnit", static_cast<int>(axis.DisplayUnit()));
  }
  xml.attrNumber("crossesAt", axis.CrossesAt());
  xml.attr("crosses", static_cast<int>(axis.Crosses()));
  xml.attrBool("reversePlotOrder", axis.ReversePlotOrder());
  xml.end();
}

void writeShape(XmlWriter& xml, host::Shape& shape) {
  for (const auto& [kind, element] : kShapeElements)
    if (kind == shape.kind()) xml.start(element);
  xml.attr("name", shape.Name());
  xml.attrNumber("left", shape.Left());
  xml.attrNumber("top", shape.Top());
  xml.attrNumber("width", shape.Width());
  xml.attrNumber("height", shape.Height());
  xml.attrBool("visible", shape.Visible());
  xml.attrBool("print", shape.PrintObject());
  switch (shape.kind()) {
    case host::ShapeKind::CommandButton: xml.attr("caption", shape.Caption()); break;
    case host::ShapeKind::DropDown:
    case host::ShapeKind::ListBox:
      xml.attr("fillRange", shape.ListFillRange());
      xml.attr("linkedCell", shape.LinkedCell());
      xml.attr("value", shape.Value());
      xml.attrBool("shading", shape.Display3DShading());
      if (shape.kind() == host::ShapeKind::DropDown) xml.attr("lines", shape.DropDownLines());
      if (shape.kind() == host::ShapeKind::ListBox) xml.attr("multiSelect", shape.MultiSelect());
      break;
    case host::ShapeKind::ScrollBar:
      xml.attr("linkedCell", shape.LinkedCell());
      xml.attr("value", shape.Value());
      xml.attrBool("shading", shape.Display3DShading());
      xml.attr("min", shape.Min());
      xml.attr("max", shape.Max());
      xml.attr("smallChange", shape.SmallChange());
      xml.attr("largeChange", shape.LargeChange());
      break;
    case host::ShapeKind::Chart: {
      host::Chart& chart = shape.Chart();
      xml.attr("chartType", static_cast<int>(chart.ChartType()));
      xml.attrBool("hasTitle", chart.HasTitle());
      if (chart.HasTitle()) xml.attr("title", chart.ChartTitle().Text());
      host::SeriesCollection& series = chart.SeriesCollection();
      for (int i = 1; i <= series.Count(); ++i) {
        xml.start("series");
        xml.attr("name", series(i).Name());
        xml.attr("values", series(i).valuesText(engine::Notation::A1));
        xml.attr("xValues", series(i).xValuesText(engine::Notation::A1));
        xml.end();
      }
      writeAxis(xml, chart, host::xlCategory);
      writeAxis(xml, chart, host::xlValue);
      break;
    }
  }
  xml.end();
}

}  // namespace

std::string writeHostPart(host::Workbook& book, const StyleWriter& styles,
                          const std::vector<std::string>& sheetExtras) {
  const engine::Workbook& engine = book.engine();
  XmlWriter body(false);
  writeFormats(body, styles);
  for (const engine::DefinedName& name : engine.names()) {
    const engine::Sheet* sheet = engine.sheetById(name.sheet);
    // A sheet's own name means its sheet already (localSheetId).
    if (!sheet || name.scope != engine::kNoSheet) continue;
    body.start("name");
    body.attr("name", name.name);
    body.attr("sheet", engine.indexOf(*sheet));
    body.end();
  }
  for (std::size_t i = 0; i < engine.sheetCount(); ++i) {
    host::Shapes& shapes = book.sheetFor(engine.sheet(i)).Shapes();
    const std::string& extras = i < sheetExtras.size() ? sheetExtras[i] : std::string();
    if (extras.empty() && shapes.Count() == 0) continue;
    body.start("sheet");
    body.attr("index", i);
    body.raw() += extras;
    for (int k = 1; k <= shapes.Count(); ++k) writeShape(body, shapes(k));
    body.end();
  }
  std::string content = body.finish();
  if (content.empty()) return {};

  XmlWriter xml;
  xml.start("objects");
  xml.attr("xmlns", names::kObjectsNs);
  xml.attr("version", kObjectsPartVersion);
  xml.raw() += content;
  return xml.finish();
}

// ---- reading ----

HostPart::HostPart(std::string bytes, std::string_view fileName, std::string_view partName, Report& report)
    : xml_(std::make_unique<XmlPart>(std::move(bytes), fileName, partName)), root_(xml_->root()) {
  const auto version = parseXmlInt(value(root_, "version"));
  if (!version || *version > kObjectsPartVersion)
    report.note("文件中 Tallowin 自己的部件版本较新（" + std::string(value(root_, "version")) +
                "），只读入了认识的部分");
}

pugi::xml_node HostPart::sheet(std::size_t index) const {
  pugi::xml_node found;
  forEachChild(root_, "sheet", [&](const pugi::xml_node& node) {
    if (parseXmlInt(value(node, "index")) == static_cast<std::int64_t>(index)) found = node;
  });
  return found;
}

void HostPart::applyFormats(std::vector<engine::CellFormat>& formats) const {
  forEachChild(root_, "format", [&](const pugi::xml_node& node) {
    const auto xf = parseXmlInt(value(node, "xf"));
    if (!xf || *xf < 0 || static_cast<std::size_t>(*xf) >= formats.size()) return;
    engine::CellFormat& format = formats[static_cast<std::size_t>(*xf)];
    forEachChild(node, "edge", [&](const pugi::xml_node& edge) {
      const auto style = parseXmlInt(value(edge, "style"));
      const auto weight = parseXmlInt(value(edge, "weight"));
      const auto color = parseXmlInt(value(edge, "color"));
      if (!style || !weight || !color || *style < 0 || *style > static_cast<int>(engine::LineStyle::SlantDashDot) ||
          *weight < 0 || *weight > static_cast<int>(engine::BorderWeight::Thick) || *color < -100000 || *color > 100000)
        return;
      for (const auto& [side, name] : kEdges)
        if (name == value(edge, "side"))
          format.border(side) = engine::Border{static_cast<engine::LineStyle>(*style),
                                               static_cast<engine::BorderWeight>(*weight), static_cast<int>(*color)};
    });
  });
}

std::optional<std::size_t> HostPart::nameSheet(std::string_view name) const {
  std::optional<std::size_t> sheet;
  forEachChild(root_, "name", [&](const pugi::xml_node& node) {
    if (unescapeText(value(node, "name")) != name) return;
    if (const auto index = parseXmlInt(value(node, "sheet")); index && *index >= 0)
      sheet = static_cast<std::size_t>(*index);
  });
  return sheet;
}

namespace {

int intOf(const pugi::xml_node& node, const char* name, int fallback) {
  const auto number = parseXmlInt(value(node, name));
  if (!number || *number < -1'000'000'000 || *number > 1'000'000'000) return fallback;
  return static_cast<int>(*number);
}

double numberOf(const pugi::xml_node& node, const char* name, double fallback) {
  return parseXmlNumber(value(node, name)).value_or(fallback);
}

bool flagOf(const pugi::xml_node& node, const char* name, bool fallback) {
  return parseXmlBool(value(node, name)).value_or(fallback);
}

std::string textOf(const pugi::xml_node& node, const char* name) { return unescapeText(value(node, name)); }

void readAxis(const pugi::xml_node& node, host::Chart& chart) {
  const auto type = static_cast<host::XlAxisType>(intOf(node, "type", host::xlValue));
  if (type != host::xlCategory && type != host::xlValue) return;
  host::Axis& axis = chart.Axes(type);
  if (node.attribute("minimum") && (type == host::xlValue || chart.ChartType() == host::xlXYScatter)) {
    // Each bound is set while the other is automatic, so neither refuses
    // the other; the flags come last, and the scale type after the values
    // (a logarithmic scale makes a bound that is not positive automatic).
    axis.MaximumScaleIsAuto(true);
    axis.MinimumScale(numberOf(node, "minimum", 0));
    axis.MinimumScaleIsAuto(true);
    axis.MaximumScale(numberOf(node, "maximum", 100));
    axis.MinorUnit(numberOf(node, "minorUnit", 4));
    axis.MajorUnit(numberOf(node, "majorUnit", 20));
    axis.MinimumScaleIsAuto(flagOf(node, "minimumAuto", true));
    axis.MaximumScaleIsAuto(flagOf(node, "maximumAuto", true));
    axis.MinorUnitIsAuto(flagOf(node, "minorUnitAuto", true));
    axis.MajorUnitIsAuto(flagOf(node, "majorUnitAuto", true));
    axis.DisplayUnit(static_cast<host::XlDisplayUnit>(intOf(node, "displayUnit", host::xlNone)));
    axis.ScaleType(static_cast<host::XlScaleType>(intOf(node, "scaleType", host::xlScaleLinear)));
  }
  axis.CrossesAt(numberOf(node, "crossesAt", 0));
  axis.Crosses(static_cast<host::XlAxisCrosses>(intOf(node, "crosses", host::xlAxisCrossesAutomatic)));
  axis.ReversePlotOrder(flagOf(node, "reversePlotOrder", false));
}

void readChart(const pugi::xml_node& node, host::Chart& chart) {
  chart.ChartType(static_cast<host::XlChartType>(intOf(node, "chartType", host::xlLineMarkers)));
  chart.HasTitle(flagOf(node, "hasTitle", false));
  if (chart.HasTitle()) chart.ChartTitle().Text(textOf(node, "title"));
  forEachChild(node, "series", [&](const pugi::xml_node& item) {
    host::Series& series = chart.SeriesCollection().NewSeries();
    series.Name(textOf(item, "name"));
    series.Values(textOf(item, "values"));
    series.XValues(textOf(item, "xValues"));
  });
  forEachChild(node, "axis", [&](const pugi::xml_node& axis) { readAxis(axis, chart); });
}

// The settings of a control in the order the host accepts them: the list
// before the value it indexes, the value before the linked cell (which
// would otherwise be written with it: the cell already holds its content).
void readShape(const pugi::xml_node& node, host::ShapeKind kind, host::Worksheet& sheet) {
  const std::string name = textOf(node, "name");
  const host::ShapeBounds bounds{numberOf(node, "left", 0), numberOf(node, "top", 0), numberOf(node, "width", 0),
                                 numberOf(node, "height", 0)};
  host::Shapes& shapes = sheet.Shapes();
  host::Shape* shape = nullptr;
  switch (kind) {
    case host::ShapeKind::CommandButton: shape = &shapes.addCommandButton(name, textOf(node, "caption"), bounds); break;
    case host::ShapeKind::DropDown: shape = &shapes.addDropDown(name, bounds); break;
    case host::ShapeKind::ListBox: shape = &shapes.addListBox(name, bounds); break;
    case host::ShapeKind::ScrollBar: shape = &shapes.addScrollBar(name, bounds); break;
    case host::ShapeKind::Chart: shape = &shapes.addChart(name, bounds); break;
  }
  switch (kind) {
    case host::ShapeKind::CommandButton: break;
    case host::ShapeKind::DropDown:
    case host::ShapeKind::ListBox:
      shape->ListFillRange(textOf(node, "fillRange"));
      if (kind == host::ShapeKind::DropDown) shape->DropDownLines(intOf(node, "lines", 8));
      if (kind == host::ShapeKind::ListBox) shape->MultiSelect(intOf(node, "multiSelect", host::xlNone));
      shape->Value(intOf(node, "value", 0));
      shape->Display3DShading(flagOf(node, "shading", false));
      shape->LinkedCell(textOf(node, "linkedCell"));
      break;
    case host::ShapeKind::ScrollBar:
      shape->Min(intOf(node, "min", 0));
      shape->Max(intOf(node, "max", 100));
      shape->SmallChange(intOf(node, "smallChange", 1));
      shape->LargeChange(intOf(node, "largeChange", 10));
      shape->Value(intOf(node, "value", 0));
      shape->Display3DShading(flagOf(node, "shading", false));
      shape->LinkedCell(textOf(node, "linkedCell"));
      break;
    case host::ShapeKind::Chart: readChart(node, shape->Chart()); break;
  }
  shape->PrintObject(flagOf(node, "print", shape->PrintObject()));
  shape->Visible(flagOf(node, "visible", true));
}

}  // namespace

void readShapes(const pugi::xml_node& sheetExtras, host::Worksheet& sheet, Report& report, std::size_t& shapesRead,
                std::size_t maxShapes) {
  for (pugi::xml_node node = sheetExtras.first_child(); node; node = node.next_sibling()) {
    if (node.type() != pugi::node_element) continue;
    for (const auto& [kind, element] : kShapeElements) {
      if (!isNamed(node, element)) continue;
      if (++shapesRead > maxShapes) {
        report.note("图形和控件超过 " + std::to_string(maxShapes) + " 个，其余的没有读入");
        return;
      }
      try {
        readShape(node, kind, sheet);
      } catch (const host::Error& error) {
        report.note("工作表“" + sheet.Name() + "”上的“" + textOf(node, "name") + "”无法恢复：" + error.what());
      }
    }
  }
}

}  // namespace tallowin::files::xlsx
