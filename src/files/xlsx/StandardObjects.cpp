#include "files/xlsx/StandardObjects.h"

#include <algorithm>

#include "files/FileError.h"
#include "files/xlsx/DrawingChart.h"
#include "files/xlsx/FormControlParts.h"
#include "files/xlsx/PartNames.h"
#include "files/xlsx/Relationships.h"
#include "files/xlsx/StandardObjectNames.h"
#include "files/xlsx/VmlDrawing.h"
#include "files/xlsx/XmlReader.h"
#include "files/xlsx/XmlText.h"
#include "files/xlsx/XmlWriter.h"
#include "host/Error.h"

namespace tallowin::files::xlsx {
namespace {

// The sheet's relationships: the drawing, the legacy drawing, then a
// control-property part for each control.
constexpr std::string_view kDrawingId = "rId1";
constexpr std::string_view kLegacyDrawingId = "rId2";
std::string controlRelationshipId(std::size_t k) { return "rId" + std::to_string(k + 3); }

bool isFormControl(const host::Shape& shape) { return shape.kind() != host::ShapeKind::Chart; }

// The shapes of a sheet that the standard parts carry.
struct SheetObjects {
  std::vector<host::Shape*> charts;
  std::vector<host::Shape*> controls;
};

SheetObjects objectsOf(host::Worksheet& sheet) {
  SheetObjects objects;
  host::Shapes& shapes = sheet.Shapes();
  for (int k = 1; k <= shapes.Count(); ++k) {
    host::Shape& shape = shapes(k);
    if (isFormControl(shape)) objects.controls.push_back(&shape);
    if (hasStandardChart(shape)) objects.charts.push_back(&shape);
  }
  return objects;
}

std::string sheetNumber(std::size_t index) { return std::to_string(index + 1); }

}  // namespace

// ---- the sheet part ----

void writeDrawingElement(SheetWriteContext& context) {
  if (objectsOf(context.sheet).charts.empty()) return;
  context.xml.start("drawing");
  context.xml.attr("r:id", kDrawingId);
  context.xml.end();
}

void writeLegacyDrawingElement(SheetWriteContext& context) {
  if (objectsOf(context.sheet).controls.empty()) return;
  context.xml.start("legacyDrawing");
  context.xml.attr("r:id", kLegacyDrawingId);
  context.xml.end();
}

// The controls element is of the format's 2010 additions: a reader that
// does not know them skips it, as the markup-compatibility wrapper says.
void writeControlsElement(SheetWriteContext& context) {
  const SheetObjects objects = objectsOf(context.sheet);
  if (objects.controls.empty()) return;
  XmlWriter& xml = context.xml;
  xml.start("mc:AlternateContent");
  xml.attr("xmlns:mc", names::kMarkupCompatibilityNs);
  xml.attr("xmlns:x14", names::kX14Ns);
  xml.attr("xmlns:xdr", names::kSpreadsheetDrawingNs);
  xml.start("mc:Choice");
  xml.attr("Requires", "x14");
  xml.start("controls");
  for (std::size_t k = 0; k < objects.controls.size(); ++k) {
    const FormControl control = formControlOf(context.sheet, *objects.controls[k]);
    xml.start("mc:AlternateContent");
    xml.start("mc:Choice");
    xml.attr("Requires", "x14");
    xml.start("control");
    xml.attr("shapeId", firstShapeId(context.index + 1) + static_cast<std::int64_t>(k));
    xml.attr("r:id", controlRelationshipId(k));
    xml.attr("name", control.name);
    xml.start("controlPr");
    xml.attr("defaultSize", "0");
    if (!control.print) xml.attr("print", "0");
    xml.attr("autoFill", "0");
    xml.attr("autoPict", "0");
    if (!control.macro.empty()) xml.attr("macro", control.macro);
    xml.start("anchor");
    xml.attr("moveWithCells", "1");
    writeCorner(xml, "from", control.anchor.from);
    writeCorner(xml, "to", control.anchor.to);
    xml.end();
    xml.end();
    xml.end();
    xml.end();
    xml.end();
  }
  xml.end();
  xml.end();
  xml.end();
}

// ---- the parts ----

void addStandardObjectParts(host::Workbook& book, PackageWriter& package,
                            std::vector<std::pair<std::string, std::string_view>>& types) {
  std::size_t chartNumber = 1;
  std::size_t controlNumber = 1;
  for (std::size_t i = 0; i < book.engine().sheetCount(); ++i) {
    host::Worksheet& sheet = book.sheetFor(book.engine().sheet(i));
    const SheetObjects objects = objectsOf(sheet);
    if (objects.charts.empty() && objects.controls.empty()) continue;
    const std::string sheetPart = "xl/worksheets/sheet" + sheetNumber(i) + ".xml";
    std::vector<Relationship> sheetRels;
    if (!objects.charts.empty()) {
      const std::string drawing = "xl/drawings/drawing" + sheetNumber(i) + ".xml";
      sheetRels.push_back({std::string(kDrawingId), std::string(names::kDrawingRel),
                           "../drawings/drawing" + sheetNumber(i) + ".xml", false});
      std::vector<Relationship> drawingRels;
      for (std::size_t k = 0; k < objects.charts.size(); ++k, ++chartNumber) {
        const std::string chart = "xl/charts/chart" + std::to_string(chartNumber) + ".xml";
        drawingRels.push_back({"rId" + std::to_string(k + 1), std::string(names::kChartRel),
                               "../charts/chart" + std::to_string(chartNumber) + ".xml", false});
        package.add(chart, writeChartPart(objects.charts[k]->Chart()));
        types.emplace_back(chart, names::kChartType);
      }
      package.add(drawing, writeChartDrawing(sheet, objects.charts));
      package.add(relationshipsPartOf(drawing), writeRelationships(drawingRels));
      types.emplace_back(drawing, names::kDrawingType);
    }
    if (!objects.controls.empty()) {
      const std::string vml = "xl/drawings/vmlDrawing" + sheetNumber(i) + ".vml";
      sheetRels.push_back({std::string(kLegacyDrawingId), std::string(names::kVmlDrawingRel),
                           "../drawings/vmlDrawing" + sheetNumber(i) + ".vml", false});
      std::vector<FormControl> controls;
      for (std::size_t k = 0; k < objects.controls.size(); ++k, ++controlNumber) {
        controls.push_back(formControlOf(sheet, *objects.controls[k]));
        const std::string part = "xl/ctrlProps/ctrlProp" + std::to_string(controlNumber) + ".xml";
        sheetRels.push_back({controlRelationshipId(k), std::string(names::kCtrlPropRel),
                             "../ctrlProps/ctrlProp" + std::to_string(controlNumber) + ".xml", false});
        package.add(part, writeControlProperties(controls.back()));
        types.emplace_back(part, names::kCtrlPropType);
      }
      package.add(vml, writeVmlDrawing(i + 1, controls));
      types.emplace_back(vml, names::kVmlDrawingType);
    }
    package.add(relationshipsPartOf(sheetPart), writeRelationships(sheetRels));
  }
}

// ---- reading ----

namespace {

void collectControls(const pugi::xml_node& node, SheetObjectReferences& references) {
  for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (!isNamed(c, "control")) {
      collectControls(c, references);
      continue;
    }
    SheetObjectReferences::Control control;
    control.shapeId = parseXmlInt(value(c, "shapeId")).value_or(0);
    control.relationshipId = attribute(c, "id").value();
    control.name = unescapeText(value(c, "name"));
    if (const pugi::xml_node anchor = child(child(c, "controlPr"), "anchor"))
      control.anchor = CellAnchor{readCorner(child(anchor, "from")), readCorner(child(anchor, "to"))};
    // The fallback of an AlternateContent repeats a control the choice gave.
    bool seen = false;
    for (const auto& each : references.controls) seen = seen || each.shapeId == control.shapeId;
    if (!seen) references.controls.push_back(std::move(control));
  }
}

const Relationship* findRelationship(const std::vector<Relationship>& relationships, std::string_view id) {
  for (const Relationship& relationship : relationships)
    if (relationship.id == id && !relationship.external) return &relationship;
  return nullptr;
}

// A part that cannot be read costs its objects, never the workbook.
template <class F>
void readPart(Report& report, const host::Worksheet& sheet, F&& read) {
  try {
    read();
  } catch (const FileError& error) {
    report.note("工作表“" + sheet.Name() + "”的图表或控件无法读取：" + error.what());
  }
}

void readControls(PackageReader& package, const std::vector<Relationship>& relationships,
                  const SheetObjectReferences& references, host::Worksheet& sheet, Report& report,
                  std::size_t& shapesRead, std::size_t maxShapes) {
  // The legacy drawing holds every control; the sheet's controls name them
  // and point to their property parts, which say the same more exactly.
  std::vector<VmlControl> controls;
  if (const Relationship* vml = findRelationship(relationships, references.legacyDrawingId);
      vml && package.has(vml->target)) {
    readPart(report, sheet, [&] {
      const XmlPart xml(package.read(vml->target), package.fileName(), vml->target);
      VmlDrawingContents contents = readVmlDrawing(xml.root());
      controls = std::move(contents.controls);
      if (contents.comments > 0) report.unsupported("工作表“" + sheet.Name() + "”的批注");
      if (contents.others > 0) report.unsupported("工作表“" + sheet.Name() + "”的其他窗体控件或图形");
    });
  }
  // A control is its shape by number; LibreOffice numbers the shapes of its
  // legacy drawing apart from its controls, in the same order.
  const bool byNumber = std::all_of(references.controls.begin(), references.controls.end(), [&](const auto& reference) {
    return std::any_of(controls.begin(), controls.end(),
                       [&](const VmlControl& each) { return each.shapeId == reference.shapeId; });
  });
  const bool byOrder = !byNumber && references.controls.size() == controls.size();
  const std::size_t drawn = controls.size();
  for (std::size_t k = 0; k < references.controls.size(); ++k) {
    const SheetObjectReferences::Control& reference = references.controls[k];
    VmlControl* found = nullptr;
    if (byOrder) found = &controls[k];
    for (std::size_t i = 0; byNumber && i < drawn; ++i)
      if (controls[i].shapeId == reference.shapeId) found = &controls[i];
    // What the control's property part says of it, when it has one.
    std::optional<FormControl> described;
    if (const Relationship* part = findRelationship(relationships, reference.relationshipId);
        part && package.has(part->target))
      readPart(report, sheet, [&] {
        const XmlPart xml(package.read(part->target), package.fileName(), part->target);
        FormControl read = found ? found->control : FormControl{};
        if (readControlProperties(xml.root(), read)) described = std::move(read);
      });
    if (!found) {
      // Only a legacy drawing that is missing altogether leaves a control
      // to its own anchor and property part; one that disagrees is trusted.
      if (drawn > 0 || !reference.anchor || !described) continue;
      controls.push_back(VmlControl{reference.shapeId, std::move(*described)});
      found = &controls.back();
    } else if (described && described->kind == found->control.kind) {
      // A property part of another kind than its shape says nothing of it.
      found->control = std::move(*described);
    }
    if (!reference.name.empty() && found->control.name.empty()) found->control.name = reference.name;
    // The control's own anchor is in EMU, the legacy drawing's in pixels.
    if (reference.anchor) found->control.anchor = *reference.anchor;
  }
  for (VmlControl& each : controls) {
    if (++shapesRead > maxShapes) {
      report.note("图形和控件超过 " + std::to_string(maxShapes) + " 个，其余的没有读入");
      return;
    }
    FormControl& control = each.control;
    if (control.name.empty()) control.name = std::string(objectTypeOf(control.kind)) + " " + std::to_string(shapesRead);
    try {
      placeFormControl(sheet, control);
    } catch (const host::Error& error) {
      report.note("工作表“" + sheet.Name() + "”上的“" + control.name + "”无法恢复：" + error.what());
    }
  }
}

}  // namespace

SheetObjectReferences readSheetObjectReferences(const pugi::xml_node& worksheet) {
  SheetObjectReferences references;
  references.drawingId = attribute(child(worksheet, "drawing"), "id").value();
  references.legacyDrawingId = attribute(child(worksheet, "legacyDrawing"), "id").value();
  for (pugi::xml_node c = worksheet.first_child(); c; c = c.next_sibling()) {
    if (isNamed(c, "controls"))
      collectControls(c, references);
    else if (isNamed(c, "AlternateContent"))
      for (pugi::xml_node choice = c.first_child(); choice; choice = choice.next_sibling())
        if (const pugi::xml_node controls = child(choice, "controls")) collectControls(controls, references);
  }
  return references;
}

void readStandardObjects(PackageReader& package, const std::string& sheetPart, const SheetObjectReferences& references,
                         host::Worksheet& sheet, Report& report, std::size_t& shapesRead, std::size_t maxShapes) {
  if (references.drawingId.empty() && references.legacyDrawingId.empty() && references.controls.empty()) return;
  std::vector<Relationship> relationships;
  readPart(report, sheet, [&] { relationships = readRelationships(package, sheetPart); });
  readControls(package, relationships, references, sheet, report, shapesRead, maxShapes);
  if (const Relationship* drawing = findRelationship(relationships, references.drawingId))
    readPart(report, sheet, [&] { readChartDrawing(package, drawing->target, sheet, report, shapesRead, maxShapes); });
}

}  // namespace tallowin::files::xlsx
