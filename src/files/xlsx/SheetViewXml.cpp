#include "files/xlsx/SheetViewXml.h"

#include "files/xlsx/RefText.h"
#include "files/xlsx/XmlReader.h"
#include "files/xlsx/XmlText.h"
#include "host/Shapes.h"

namespace tallowin::files::xlsx {
namespace {

// The pane that holds the active cell when panes are frozen.
const char* activePaneName(const engine::CellPos& frozenAt) {
  if (frozenAt.row > 1 && frozenAt.col > 1) return "bottomRight";
  return frozenAt.row > 1 ? "bottomLeft" : "topRight";
}

}  // namespace

void writeSheetViews(SheetWriteContext& context) {
  const host::SheetView& view = context.sheet.view();
  XmlWriter& xml = context.xml;
  xml.start("sheetViews");
  xml.start("sheetView");
  if (context.active) xml.attr("tabSelected", "1");
  if (view.scrollTopLeft != engine::CellPos{1, 1}) xml.attr("topLeftCell", cellRef(view.scrollTopLeft));
  xml.attr("workbookViewId", 0);
  const char* pane = nullptr;
  if (view.frozenAt && (view.frozenAt->row > 1 || view.frozenAt->col > 1)) {
    pane = activePaneName(*view.frozenAt);
    xml.start("pane");
    if (view.frozenAt->col > 1) xml.attr("xSplit", view.frozenAt->col - 1);
    if (view.frozenAt->row > 1) xml.attr("ySplit", view.frozenAt->row - 1);
    xml.attr("topLeftCell", cellRef(*view.frozenAt));
    xml.attr("activePane", pane);
    xml.attr("state", "frozen");
    xml.end();
  }
  xml.start("selection");
  if (pane) xml.attr("pane", pane);
  xml.attr("activeCell", cellRef(view.activeCell));
  xml.attr("sqref", areaListRef(view.selection));
  xml.end();
  xml.end();
  xml.end();

  // Frozen at A1 (nothing above or to the left) and a selected shape have
  // no place in the standard view.
  const bool frozenAtA1 = view.frozenAt && *view.frozenAt == engine::CellPos{1, 1};
  if (frozenAtA1 || !view.selectedShape.empty()) {
    context.extras.start("view");
    if (frozenAtA1) context.extras.attr("frozenAt", "A1");
    if (!view.selectedShape.empty()) context.extras.attr("selectedShape", view.selectedShape);
    context.extras.end();
  }
}

void readSheetViews(const pugi::xml_node& worksheet, SheetReadContext& context) {
  host::SheetView& view = context.sheet.view();
  const pugi::xml_node sheetView = child(child(worksheet, "sheetViews"), "sheetView");
  if (sheetView) {
    if (const auto topLeft = parseCellRef(value(sheetView, "topLeftCell"))) view.scrollTopLeft = *topLeft;
    const pugi::xml_node pane = child(sheetView, "pane");
    std::string_view activePane;
    if (pane && std::string_view(value(pane, "state")).starts_with("frozen")) {
      const auto xSplit = parseXmlInt(value(pane, "xSplit")).value_or(0);
      const auto ySplit = parseXmlInt(value(pane, "ySplit")).value_or(0);
      const engine::CellPos at{static_cast<std::int32_t>(ySplit + 1), static_cast<std::int32_t>(xSplit + 1)};
      if (xSplit >= 0 && ySplit >= 0 && engine::isValidPos(at) && (xSplit > 0 || ySplit > 0)) view.frozenAt = at;
      activePane = value(pane, "activePane");
    } else if (pane) {
      context.report.unsupported(context.sheetLabel() + "的拆分窗口");
    }
    // The selection of the active pane, else the first one given.
    pugi::xml_node selection;
    forEachChild(sheetView, "selection", [&](const pugi::xml_node& node) {
      const std::string_view paneName = value(node, "pane");
      if (!selection || (!activePane.empty() && paneName == activePane)) selection = node;
    });
    if (selection) {
      const auto areas = parseAreaList(value(selection, "sqref"), context.limits.maxAreasPerList);
      const auto active = parseCellRef(value(selection, "activeCell"));
      if (areas) view.selection = *areas;
      if (active)
        view.activeCell = *active;
      else if (areas)
        view.activeCell = areas->front().topLeft();
      if (!areas && active) view.selection = {engine::Area::cell(*active)};
    }
  }
  if (const pugi::xml_node extras = child(context.extras, "view"))
    if (std::string_view(value(extras, "frozenAt")) == "A1") view.frozenAt = engine::CellPos{1, 1};
}

void readSelectedShape(SheetReadContext& context) {
  const pugi::xml_node extras = child(context.extras, "view");
  const std::string shape = unescapeText(value(extras, "selectedShape"));
  if (!shape.empty() && context.sheet.Shapes().find(shape)) context.sheet.view().selectedShape = shape;
}

}  // namespace tallowin::files::xlsx
