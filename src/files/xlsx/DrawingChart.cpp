#include "files/xlsx/DrawingChart.h"

#include <algorithm>
#include <optional>

#include "engine/Address.h"
#include "files/xlsx/PartNames.h"
#include "files/xlsx/Relationships.h"
#include "files/xlsx/ShapeAnchor.h"
#include "files/xlsx/StandardObjectNames.h"
#include "files/xlsx/XmlReader.h"
#include "files/xlsx/XmlText.h"
#include "files/xlsx/XmlWriter.h"
#include "host/Error.h"
#include "host/Workbook.h"

namespace tallowin::files::xlsx {
namespace {

// The two axes' ids, which tie the chart to its axes.
constexpr std::string_view kCategoryAxisId = "1";
constexpr std::string_view kValueAxisId = "2";

// ---- writing ----

void valElement(XmlWriter& xml, std::string_view name, std::string_view value) {
  xml.start(name);
  xml.attr("val", value);
  xml.end();
}

void numberElement(XmlWriter& xml, std::string_view name, double value) {
  xml.start(name);
  xml.attrNumber("val", value);
  xml.end();
}

// "'试卷分'!$C$5:$E$5": the formula text a chart range is written in.
std::string rangeFormula(host::Worksheet& sheet, const engine::Reference& ref) {
  const engine::Sheet* target = sheet.Parent().engine().sheetById(ref.sheet);
  return engine::quoteSheetNameIfNeeded(target->name()) + "!" + engine::formatAddress({ref.area}, true);
}

void writeTitle(XmlWriter& xml, host::Chart& chart) {
  if (!chart.HasTitle()) {
    valElement(xml, "c:autoTitleDeleted", "1");
    return;
  }
  xml.start("c:title");
  xml.start("c:tx");
  xml.start("c:rich");
  xml.start("a:bodyPr");
  xml.end();
  xml.start("a:p");
  xml.start("a:r");
  xml.element("a:t", chart.ChartTitle().Text());
  xml.end();
  xml.end();
  xml.end();
  xml.end();
  valElement(xml, "c:overlay", "0");
  xml.end();
  valElement(xml, "c:autoTitleDeleted", "0");
}

// The categories as texts, each with the label the chart shows now.
void writeCategories(XmlWriter& xml, host::Worksheet& sheet, host::Series& series) {
  const std::optional<engine::Reference> ref = series.xValuesReference();
  if (!ref) return;
  const std::vector<std::string> labels = series.evaluatedXValues();
  xml.start("c:cat");
  xml.start("c:strRef");
  xml.element("c:f", rangeFormula(sheet, *ref));
  xml.start("c:strCache");
  valElement(xml, "c:ptCount", std::to_string(labels.size()));
  for (std::size_t i = 0; i < labels.size(); ++i) {
    xml.start("c:pt");
    xml.attr("idx", i);
    xml.element("c:v", labels[i]);
    xml.end();
  }
  xml.end();
  xml.end();
  xml.end();
}

void writeValues(XmlWriter& xml, host::Worksheet& sheet, host::Series& series) {
  const std::optional<engine::Reference> ref = series.valuesReference();
  const std::vector<std::optional<double>> points = series.evaluatedValues();
  xml.start("c:val");
  xml.start(ref ? "c:numRef" : "c:numLit");
  if (ref) {
    xml.element("c:f", rangeFormula(sheet, *ref));
    xml.start("c:numCache");
  }
  xml.element("c:formatCode", "General");
  valElement(xml, "c:ptCount", std::to_string(points.size()));
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (!points[i]) continue;
    xml.start("c:pt");
    xml.attr("idx", i);
    xml.element("c:v", numberText(*points[i]));
    xml.end();
  }
  if (ref) xml.end();
  xml.end();
  xml.end();
}

void writeSeries(XmlWriter& xml, host::Worksheet& sheet, host::Chart& chart, int index) {
  host::Series& series = chart.SeriesCollection()(index);
  xml.start("c:ser");
  valElement(xml, "c:idx", std::to_string(index - 1));
  valElement(xml, "c:order", std::to_string(index - 1));
  xml.start("c:tx");
  xml.element("c:v", series.Name());
  xml.end();
  xml.start("c:marker");
  valElement(xml, "c:symbol", chart.ChartType() == host::xlLineMarkers ? "circle" : "none");
  xml.end();
  writeCategories(xml, sheet, series);
  writeValues(xml, sheet, series);
  valElement(xml, "c:smooth", "0");
  xml.end();
}

std::string_view crossesText(host::XlAxisCrosses crosses) {
  switch (crosses) {
    case host::xlAxisCrossesMaximum: return "max";
    case host::xlAxisCrossesMinimum: return "min";
    default: return "autoZero";
  }
}

// Where this axis crosses the other: the file format keeps it on the axis
// that crosses, the host on the axis that is crossed.
void writeCrossing(XmlWriter& xml, host::Axis& crossed) {
  if (crossed.Crosses() == host::xlAxisCrossesCustom)
    numberElement(xml, "c:crossesAt", crossed.CrossesAt());
  else
    valElement(xml, "c:crosses", crossesText(crossed.Crosses()));
}

void writeScaling(XmlWriter& xml, host::Axis& axis, bool valueAxis) {
  xml.start("c:scaling");
  valElement(xml, "c:orientation", axis.ReversePlotOrder() ? "maxMin" : "minMax");
  if (valueAxis && !axis.MaximumScaleIsAuto()) numberElement(xml, "c:max", axis.MaximumScale());
  if (valueAxis && !axis.MinimumScaleIsAuto()) numberElement(xml, "c:min", axis.MinimumScale());
  xml.end();
}

void writeAxes(XmlWriter& xml, host::Chart& chart) {
  host::Axis& category = chart.Axes(host::xlCategory);
  host::Axis& value = chart.Axes(host::xlValue);
  xml.start("c:catAx");
  valElement(xml, "c:axId", kCategoryAxisId);
  writeScaling(xml, category, false);
  valElement(xml, "c:delete", "0");
  valElement(xml, "c:axPos", "b");
  valElement(xml, "c:tickLblPos", "nextTo");
  valElement(xml, "c:crossAx", kValueAxisId);
  writeCrossing(xml, value);
  valElement(xml, "c:auto", "1");
  valElement(xml, "c:lblAlgn", "ctr");
  valElement(xml, "c:lblOffset", "100");
  xml.end();

  xml.start("c:valAx");
  valElement(xml, "c:axId", kValueAxisId);
  writeScaling(xml, value, true);
  valElement(xml, "c:delete", "0");
  valElement(xml, "c:axPos", "l");
  xml.start("c:majorGridlines");
  xml.end();
  xml.start("c:numFmt");
  xml.attr("formatCode", "General");
  xml.attr("sourceLinked", "1");
  xml.end();
  valElement(xml, "c:tickLblPos", "nextTo");
  valElement(xml, "c:crossAx", kCategoryAxisId);
  writeCrossing(xml, category);
  valElement(xml, "c:crossBetween", "between");
  if (!value.MajorUnitIsAuto()) numberElement(xml, "c:majorUnit", value.MajorUnit());
  if (!value.MinorUnitIsAuto()) numberElement(xml, "c:minorUnit", value.MinorUnit());
  xml.end();
}

}  // namespace

bool hasStandardChart(host::Shape& shape) {
  if (shape.kind() != host::ShapeKind::Chart) return false;
  const host::XlChartType type = shape.Chart().ChartType();
  return type == host::xlLine || type == host::xlLineMarkers;
}

std::string writeChartDrawing(host::Worksheet& sheet, const std::vector<host::Shape*>& charts) {
  XmlWriter xml(true, false);
  xml.start("xdr:wsDr");
  xml.attr("xmlns:xdr", names::kSpreadsheetDrawingNs);
  xml.attr("xmlns:a", names::kDrawingMainNs);
  for (std::size_t i = 0; i < charts.size(); ++i) {
    host::Shape& shape = *charts[i];
    const CellAnchor anchor = anchorOf(sheet, shape.bounds());
    xml.start("xdr:twoCellAnchor");
    xml.attr("editAs", "oneCell");
    writeCorner(xml, "xdr:from", anchor.from);
    writeCorner(xml, "xdr:to", anchor.to);
    xml.start("xdr:graphicFrame");
    xml.attr("macro", "");
    xml.start("xdr:nvGraphicFramePr");
    xml.start("xdr:cNvPr");
    xml.attr("id", i + 2);
    xml.attr("name", shape.Name());
    if (!shape.Visible()) xml.attr("hidden", "1");
    xml.end();
    xml.start("xdr:cNvGraphicFramePr");
    xml.end();
    xml.end();
    xml.start("xdr:xfrm");
    xml.start("a:off");
    xml.attr("x", "0");
    xml.attr("y", "0");
    xml.end();
    xml.start("a:ext");
    xml.attr("cx", "0");
    xml.attr("cy", "0");
    xml.end();
    xml.end();
    xml.start("a:graphic");
    xml.start("a:graphicData");
    xml.attr("uri", names::kChartNs);
    xml.start("c:chart");
    xml.attr("xmlns:c", names::kChartNs);
    xml.attr("xmlns:r", names::kRelNs);
    xml.attr("r:id", "rId" + std::to_string(i + 1));
    xml.end();
    xml.end();
    xml.end();
    xml.end();
    xml.start("xdr:clientData");
    if (!shape.PrintObject()) xml.attr("fPrintsWithSheet", "0");
    xml.end();
    xml.end();
  }
  xml.end();
  return xml.finish();
}

std::string writeChartPart(host::Chart& chart) {
  host::Worksheet& sheet = chart.sheet();
  XmlWriter xml(true, false);
  xml.start("c:chartSpace");
  xml.attr("xmlns:c", names::kChartNs);
  xml.attr("xmlns:a", names::kDrawingMainNs);
  xml.attr("xmlns:r", names::kRelNs);
  valElement(xml, "c:roundedCorners", "0");
  xml.start("c:chart");
  writeTitle(xml, chart);
  xml.start("c:plotArea");
  xml.start("c:layout");
  xml.end();
  xml.start("c:lineChart");
  valElement(xml, "c:grouping", "standard");
  valElement(xml, "c:varyColors", "0");
  for (int i = 1; i <= chart.SeriesCollection().Count(); ++i) writeSeries(xml, sheet, chart, i);
  valElement(xml, "c:marker", "1");
  valElement(xml, "c:axId", kCategoryAxisId);
  valElement(xml, "c:axId", kValueAxisId);
  xml.end();
  writeAxes(xml, chart);
  xml.end();
  valElement(xml, "c:plotVisOnly", "1");
  valElement(xml, "c:dispBlanksAs", "gap");
  xml.end();
  xml.end();
  return xml.finish();
}

// ---- reading ----

namespace {

std::string_view val(const pugi::xml_node& node) { return value(node, "val"); }

std::optional<double> numberVal(const pugi::xml_node& parent, std::string_view name) {
  const pugi::xml_node node = child(parent, name);
  if (!node) return std::nullopt;
  return parseXmlNumber(val(node));
}

// All the text runs of a rich text, paragraphs on lines of their own.
std::string richText(const pugi::xml_node& rich) {
  std::string text;
  bool first = true;
  forEachChild(rich, "p", [&](const pugi::xml_node& paragraph) {
    if (!first) text += '\n';
    first = false;
    forEachChild(paragraph, "r", [&](const pugi::xml_node& run) { text += elementPlainText(child(run, "t")); });
  });
  return text;
}

// A series' text: a literal, or the first cached text of a reference.
std::string seriesText(const pugi::xml_node& tx) {
  if (const pugi::xml_node literal = child(tx, "v")) return elementPlainText(literal);
  const pugi::xml_node cache = child(child(tx, "strRef"), "strCache");
  return elementPlainText(child(child(cache, "pt"), "v"));
}

// The range formula of a data source ("[0]!成绩" names the workbook's own name).
std::string rangeFormulaOf(const pugi::xml_node& source) {
  for (const char* kind : {"numRef", "strRef", "multiLvlStrRef"}) {
    const pugi::xml_node ref = child(source, kind);
    if (!ref) continue;
    std::string formula = elementPlainText(child(ref, "f"));
    if (formula.starts_with("[0]!")) formula.erase(0, 4);
    return formula;
  }
  return {};
}

host::XlAxisCrosses crossesOf(std::string_view text) {
  if (text == "max") return host::xlAxisCrossesMaximum;
  if (text == "min") return host::xlAxisCrossesMinimum;
  return host::xlAxisCrossesAutomatic;
}

void readCrossing(const pugi::xml_node& axisNode, host::Axis& crossed) {
  if (const auto at = numberVal(axisNode, "crossesAt"))
    crossed.CrossesAt(*at);
  else if (const pugi::xml_node crosses = child(axisNode, "crosses"))
    crossed.Crosses(crossesOf(val(crosses)));
}

void readValueScale(const pugi::xml_node& axisNode, host::Axis& axis) {
  const pugi::xml_node scaling = child(axisNode, "scaling");
  axis.MinimumScaleIsAuto(true);
  axis.MaximumScaleIsAuto(true);
  if (const auto minimum = numberVal(scaling, "min")) axis.MinimumScale(*minimum);
  if (const auto maximum = numberVal(scaling, "max")) axis.MaximumScale(*maximum);
  if (const auto minor = numberVal(axisNode, "minorUnit"); minor && *minor > 0) axis.MinorUnit(*minor);
  if (const auto major = numberVal(axisNode, "majorUnit"); major && *major > 0) axis.MajorUnit(*major);
}

void readAxes(const pugi::xml_node& plotArea, host::Chart& chart) {
  host::Axis& category = chart.Axes(host::xlCategory);
  host::Axis& value = chart.Axes(host::xlValue);
  const pugi::xml_node catAx = child(plotArea, "catAx");
  const pugi::xml_node valAx = child(plotArea, "valAx");
  if (valAx) {
    readValueScale(valAx, value);
    value.ReversePlotOrder(val(child(child(valAx, "scaling"), "orientation")) == "maxMin");
    readCrossing(valAx, category);
  }
  if (catAx) {
    category.ReversePlotOrder(val(child(child(catAx, "scaling"), "orientation")) == "maxMin");
    readCrossing(catAx, value);
  }
}

void readSeries(const pugi::xml_node& node, host::Chart& chart, host::Worksheet& sheet, Report& report) {
  host::Series& series = chart.SeriesCollection().NewSeries();
  if (const pugi::xml_node tx = child(node, "tx")) series.Name(seriesText(tx));
  const auto take = [&](const pugi::xml_node& source, bool values) {
    const std::string formula = rangeFormulaOf(source);
    if (formula.empty()) return;
    try {
      values ? series.Values("=" + formula) : series.XValues("=" + formula);
    } catch (const host::Error& error) {
      report.note("工作表“" + sheet.Name() + "”上图表的数据系列“" + series.Name() + "”的区域“" + formula +
                  "”无法读取：" + error.what());
    }
  };
  take(child(node, "val"), true);
  take(child(node, "cat"), false);
  // The name the series was drawn from, when the range the file holds is
  // the one that name gives now.
  const engine::Workbook& book = sheet.Parent().engine();
  const std::optional<engine::Reference> read = series.valuesReference();
  if (read && book.findName(series.Name())) {
    const std::string formula = series.valuesText(engine::Notation::A1);
    series.Values("=" + series.Name());
    if (series.valuesReference() != read) series.Values(formula);
  }
}

void readChart(const pugi::xml_node& chartSpace, host::Chart& chart, host::Worksheet& sheet, Report& report) {
  const pugi::xml_node chartNode = child(chartSpace, "chart");
  const pugi::xml_node plotArea = child(chartNode, "plotArea");
  const pugi::xml_node line = child(plotArea, "lineChart");
  bool markers = val(child(line, "marker")) != "0";
  forEachChild(line, "ser", [&](const pugi::xml_node& ser) {
    if (val(child(child(ser, "marker"), "symbol")) == "none") markers = false;
  });
  chart.ChartType(markers ? host::xlLineMarkers : host::xlLine);
  const pugi::xml_node title = child(chartNode, "title");
  chart.HasTitle(static_cast<bool>(title));
  if (title) chart.ChartTitle().Text(richText(child(child(title, "tx"), "rich")));
  forEachChild(line, "ser", [&](const pugi::xml_node& ser) { readSeries(ser, chart, sheet, report); });
  readAxes(plotArea, chart);
}

// The anchors of a drawing, also those inside an mc:AlternateContent's
// first choice (as LibreOffice wraps shapes of the format's later additions).
template <class F>
void forEachAnchor(const pugi::xml_node& root, F&& f) {
  for (pugi::xml_node node = root.first_child(); node; node = node.next_sibling()) {
    if (node.type() != pugi::node_element) continue;
    if (isNamed(node, "AlternateContent")) {
      forEachAnchor(child(node, "Choice"), f);
      continue;
    }
    if (isNamed(node, "twoCellAnchor") || isNamed(node, "oneCellAnchor") || isNamed(node, "absoluteAnchor")) f(node);
  }
}

// LibreOffice writes each form control again as a plain shape of the
// control's name, which alone says that the control is hidden; the control
// itself comes from the legacy drawing. False for a shape that is no control.
bool takeFormControlShape(const pugi::xml_node& anchor, host::Worksheet& sheet) {
  const pugi::xml_node shape = child(anchor, "sp");
  if (!shape) return false;
  const pugi::xml_node properties = child(child(shape, "nvSpPr"), "cNvPr");
  host::Shape* found = sheet.Shapes().find(plainText(value(properties, "name")));
  if (!found || found->kind() == host::ShapeKind::Chart) return false;
  if (parseXmlBool(value(properties, "hidden")).value_or(false)) found->Visible(false);
  return true;
}

const Relationship* chartRelationship(const std::vector<Relationship>& relationships, const pugi::xml_node& chartRef) {
  const std::string_view id = attribute(chartRef, "id").value();
  for (const Relationship& relationship : relationships)
    if (relationship.id == id && !relationship.external) return &relationship;
  return nullptr;
}

// False when the anchor holds no chart; a chart that cannot be restored is
// noted.
bool readAnchoredChart(PackageReader& package, const std::vector<Relationship>& relationships,
                       const pugi::xml_node& anchor, host::Worksheet& sheet, Report& report, std::size_t& shapesRead,
                       std::size_t maxShapes) {
  const pugi::xml_node frame = child(anchor, "graphicFrame");
  const pugi::xml_node chartRef = child(child(child(frame, "graphic"), "graphicData"), "chart");
  if (!chartRef) return false;
  const Relationship* target = chartRelationship(relationships, chartRef);
  if (!target || !package.has(target->target)) return true;
  if (++shapesRead > maxShapes) {
    report.note("图形和控件超过 " + std::to_string(maxShapes) + " 个，其余的没有读入");
    return true;
  }
  const pugi::xml_node properties = child(child(frame, "nvGraphicFramePr"), "cNvPr");
  std::string name = plainText(value(properties, "name"));
  if (name.empty()) name = "图表 " + std::to_string(shapesRead);
  try {
    const XmlPart chartXml(package.read(target->target), package.fileName(), target->target);
    if (!child(child(child(chartXml.root(), "chart"), "plotArea"), "lineChart")) {
      report.unsupported("工作表“" + sheet.Name() + "”上折线图以外的图表“" + name + "”");
      return true;
    }
    const CellAnchor cells{readCorner(child(anchor, "from")), readCorner(child(anchor, "to"))};
    host::ChartObject& object = sheet.Shapes().addChart(name, boundsOf(sheet, cells));
    readChart(chartXml.root(), object.Chart(), sheet, report);
    object.PrintObject(value(child(anchor, "clientData"), "fPrintsWithSheet") != std::string_view("0"));
    object.Visible(!parseXmlBool(value(properties, "hidden")).value_or(false));
  } catch (const host::Error& error) {
    report.note("工作表“" + sheet.Name() + "”上的“" + name + "”无法恢复：" + error.what());
  }
  return true;
}

}  // namespace

void readChartDrawing(PackageReader& package, const std::string& drawingPart, host::Worksheet& sheet, Report& report,
                      std::size_t& shapesRead, std::size_t maxShapes) {
  if (!package.has(drawingPart)) return;
  const XmlPart drawing(package.read(drawingPart), package.fileName(), drawingPart);
  const std::vector<Relationship> relationships = readRelationships(package, drawingPart);
  bool others = false;
  forEachAnchor(drawing.root(), [&](const pugi::xml_node& anchor) {
    if (!readAnchoredChart(package, relationships, anchor, sheet, report, shapesRead, maxShapes))
      if (!takeFormControlShape(anchor, sheet)) others = true;
  });
  if (others) report.unsupported("工作表“" + sheet.Name() + "”的图片或图形");
}

}  // namespace tallowin::files::xlsx
