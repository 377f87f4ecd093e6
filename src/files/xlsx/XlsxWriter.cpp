// writeXlsx: every part of the package, from the host's workbook.
#include "engine/Error.h"
#include "files/xlsx/Fail.h"
#include "files/xlsx/HostPart.h"
#include "files/xlsx/Package.h"
#include "files/xlsx/PackageParts.h"
#include "files/xlsx/PartNames.h"
#include "files/xlsx/Relationships.h"
#include "files/xlsx/SheetXml.h"
#include "files/xlsx/WorkbookXml.h"
#include "files/xlsx/Xlsx.h"
#include "host/Error.h"

namespace tallowin::files {
namespace {

using namespace xlsx;

// Deflate level 1: the parts are repetitive XML, which the fastest level
// already shrinks about tenfold; the higher levels cost several times the
// time for a few percent.
constexpr int kCompressionLevel = 1;

std::string worksheetPart(std::size_t index) { return "xl/worksheets/sheet" + std::to_string(index + 1) + ".xml"; }

std::string writePackage(host::Workbook& book) {
  engine::Workbook& engine = book.engine();
  if (engine.sheetCount() == 0) failWrite(book.Name(), "工作簿中没有工作表");

  StyleWriter styles(engine.styles());
  SharedStringWriter strings;
  std::vector<std::string> sheets;
  std::vector<std::string> extras;
  host::Worksheet& active = book.activeSheet();
  for (std::size_t i = 0; i < engine.sheetCount(); ++i) {
    host::Worksheet& sheet = book.sheetFor(engine.sheet(i));
    XmlWriter xml;
    XmlWriter sheetExtras(false);
    SheetWriteContext context{xml, book, sheet, i, &sheet == &active, styles, strings, sheetExtras};
    sheets.push_back(writeWorksheet(context));
    extras.push_back(sheetExtras.finish());
  }
  std::string workbook = writeWorkbookPart(book);
  std::string objects = writeHostPart(book, styles, extras);

  std::vector<std::pair<std::string, std::string_view>> types = {
      {std::string(names::kWorkbookPart), names::kWorkbookType},
      {std::string(names::kStylesPart), names::kStylesType},
      {std::string(names::kSharedStringsPart), names::kSharedStringsType},
      {std::string(names::kCorePart), names::kCoreType},
      {std::string(names::kAppPart), names::kAppType},
  };
  std::vector<Relationship> workbookRels;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    types.emplace_back(worksheetPart(i), names::kWorksheetType);
    workbookRels.push_back({"rId" + std::to_string(i + 1), std::string(names::kWorksheetRel),
                            "worksheets/sheet" + std::to_string(i + 1) + ".xml", false});
  }
  const std::size_t next = sheets.size() + 1;
  workbookRels.push_back({"rId" + std::to_string(next), std::string(names::kStylesRel), "styles.xml", false});
  workbookRels.push_back(
      {"rId" + std::to_string(next + 1), std::string(names::kSharedStringsRel), "sharedStrings.xml", false});
  if (!objects.empty()) {
    types.emplace_back(std::string(names::kObjectsPart), names::kObjectsType);
    workbookRels.push_back(
        {"rId" + std::to_string(next + 2), std::string(names::kObjectsRel), "tallowin/objects.xml", false});
  }
  const std::vector<Relationship> rootRels = {
      {"rId1", std::string(names::kOfficeDocumentRel), std::string(names::kWorkbookPart), false},
      {"rId2", std::string(names::kCoreRel), std::string(names::kCorePart), false},
      {"rId3", std::string(names::kAppRel), std::string(names::kAppPart), false},
  };

  PackageWriter package(book.Name(), kCompressionLevel);
  package.add(std::string(names::kContentTypesPart), writeContentTypes(types));
  package.add(std::string(names::kRootRelsPart), writeRelationships(rootRels));
  package.add(std::string(names::kAppPart), writeAppProperties());
  package.add(std::string(names::kCorePart), writeCoreProperties());
  package.add(std::string(names::kWorkbookPart), std::move(workbook));
  package.add(std::string(names::kWorkbookRelsPart), writeRelationships(workbookRels));
  package.add(std::string(names::kStylesPart), styles.write());
  package.add(std::string(names::kSharedStringsPart), strings.write());
  for (std::size_t i = 0; i < sheets.size(); ++i) package.add(worksheetPart(i), std::move(sheets[i]));
  if (!objects.empty()) package.add(std::string(names::kObjectsPart), std::move(objects));
  return package.finish();
}

}  // namespace

std::string writeXlsx(host::Workbook& book) {
  try {
    return writePackage(book);
  } catch (const engine::EngineError& error) {
    failWrite(book.Name(), error.what());
  } catch (const host::Error& error) {
    failWrite(book.Name(), error.what());
  }
}

}  // namespace tallowin::files
