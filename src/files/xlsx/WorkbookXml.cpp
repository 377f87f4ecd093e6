#include "files/xlsx/WorkbookXml.h"

#include "engine/Address.h"
#include "engine/Error.h"
#include "files/xlsx/Fail.h"
#include "files/xlsx/FormulaXml.h"
#include "files/xlsx/PartNames.h"
#include "files/xlsx/XmlReader.h"
#include "files/xlsx/XmlText.h"
#include "files/xlsx/XmlWriter.h"
#include "host/PageSetup.h"

namespace tallowin::files::xlsx {
namespace {

std::string qualifiedAreas(const std::string& sheetName, const std::vector<engine::Area>& areas) {
  const std::string prefix = engine::quoteSheetNameIfNeeded(sheetName) + "!";
  std::string text;
  for (const engine::Area& area : areas) {
    if (!text.empty()) text += ',';
    text += prefix + engine::formatA1(area, true);
  }
  return text;
}

void writeName(XmlWriter& xml, std::string_view name, std::optional<std::size_t> localSheet,
               const std::string& formula) {
  xml.start("definedName");
  xml.attr("name", name);
  if (localSheet) xml.attr("localSheetId", *localSheet);
  xml.text(formula);
  xml.end();
}

}  // namespace

std::string writeWorkbookPart(host::Workbook& book) {
  const engine::Workbook& engine = book.engine();
  XmlWriter xml;
  xml.start("workbook");
  xml.attr("xmlns", names::kMainNs);
  xml.attr("xmlns:r", names::kRelNs);
  xml.start("workbookPr");
  if (engine.dateSystem() == engine::DateSystem::From1904) xml.attr("date1904", "1");
  xml.end();
  xml.start("bookViews");
  xml.start("workbookView");
  xml.attr("activeTab", engine.indexOf(book.activeSheet().engine()));
  xml.end();
  xml.end();

  xml.start("sheets");
  for (std::size_t i = 0; i < engine.sheetCount(); ++i) {
    xml.start("sheet");
    xml.attr("name", engine.sheet(i).name());
    xml.attr("sheetId", i + 1);
    xml.attr("r:id", "rId" + std::to_string(i + 1));
    xml.end();
  }
  xml.end();

  bool anyName = !engine.names().empty();
  for (const auto& sheet : book.sheetList()) {
    const host::PageSetupValues& setup = sheet->PageSetup().values();
    anyName = anyName || setup.printTitleRows || setup.printTitleColumns || !setup.printArea.empty();
  }
  if (anyName) {
    xml.start("definedNames");
    for (std::size_t i = 0; i < engine.sheetCount(); ++i) {
      host::Worksheet& sheet = book.sheetFor(engine.sheet(i));
      const std::vector<engine::Area> titles = sheet.PageSetup().printTitlesAreas();
      const std::vector<engine::Area>& area = sheet.PageSetup().printAreaAreas();
      if (!area.empty()) writeName(xml, kPrintAreaName, i, qualifiedAreas(sheet.Name(), area));
      if (!titles.empty()) writeName(xml, kPrintTitlesName, i, qualifiedAreas(sheet.Name(), titles));
    }
    for (const engine::DefinedName& name : engine.names()) {
      std::optional<std::size_t> localSheet;
      if (const engine::Sheet* scope = engine.sheetById(name.scope)) localSheet = engine.indexOf(*scope);
      writeName(xml, name.name, localSheet, formulaForFile(engine, *name.formula, {1, 1}));
    }
    xml.end();
  }

  // The results we write are our own; another program recomputes them.
  xml.start("calcPr");
  xml.attr("calcId", 0);
  xml.attr("fullCalcOnLoad", "1");
  xml.end();
  return xml.finish();
}

WorkbookContents readWorkbookPart(const pugi::xml_node& workbook, std::string_view fileName, const XlsxLimits& limits) {
  WorkbookContents contents;
  contents.date1904 = parseXmlBool(value(child(workbook, "workbookPr"), "date1904")).value_or(false);
  if (const auto tab = parseXmlInt(value(child(child(workbook, "bookViews"), "workbookView"), "activeTab")))
    contents.activeTab = *tab;
  forEachChild(child(workbook, "sheets"), "sheet", [&](const pugi::xml_node& node) {
    if (contents.sheets.size() >= limits.maxSheets)
      failRead(fileName, "工作表超过 " + std::to_string(limits.maxSheets) + " 张");
    WorkbookSheet sheet;
    sheet.name = unescapeText(value(node, "name"));
    sheet.relationshipId = attribute(node, "id").value();
    const std::string_view state = value(node, "state");
    sheet.hidden = state == "hidden" || state == "veryHidden";
    contents.sheets.push_back(std::move(sheet));
  });
  forEachChild(child(workbook, "definedNames"), "definedName", [&](const pugi::xml_node& node) {
    WorkbookName name;
    name.name = unescapeText(value(node, "name"));
    if (const pugi::xml_attribute local = node.attribute("localSheetId")) name.localSheet = parseXmlInt(local.value());
    name.formula = elementText(node);
    contents.names.push_back(std::move(name));
  });
  return contents;
}

std::optional<std::vector<engine::Area>> parsePrintAreas(std::string_view formula, std::size_t maxAreas) {
  std::vector<engine::Area> areas;
  std::size_t start = 0;
  bool quoted = false;
  for (std::size_t i = 0; i <= formula.size(); ++i) {
    if (i < formula.size() && formula[i] == '\'') quoted = !quoted;
    if (i < formula.size() && (quoted || formula[i] != ',')) continue;
    const std::string_view piece = formula.substr(start, i - start);
    start = i + 1;
    try {
      const engine::AddressList list = engine::parseAddress(piece, engine::Notation::A1);
      for (const engine::Area& area : list.areas) {
        if (areas.size() >= maxAreas) return std::nullopt;
        areas.push_back(area);
      }
    } catch (const engine::EngineError&) {
      return std::nullopt;
    }
  }
  if (areas.empty()) return std::nullopt;
  return areas;
}

}  // namespace tallowin::files::xlsx
