// writeXlsx: every part of the package, from the host's workbook.
#include <algorithm>
#include <numeric>

#include "engine/Error.h"
#include "engine/Sheet.h"
#include "files/xlsx/Fail.h"
#include "files/xlsx/HostPart.h"
#include "files/xlsx/Package.h"
#include "files/xlsx/PackageParts.h"
#include "files/xlsx/PartNames.h"
#include "files/xlsx/Relationships.h"
#include "files/xlsx/SheetXml.h"
#include "files/xlsx/StandardObjects.h"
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
  // Each sheet goes into the package as soon as it is written, so it is
  // deflated while the next one is written: the sheets with the most cells
  // first, so the one left to deflate at the end is a small one. In the zip
  // they stay in tab order, and the parts it holds before them, known only
  // after them, go in front at the end.
  PackageWriter package(book.Name(), kCompressionLevel);
  const std::size_t sheetCount = engine.sheetCount();
  std::vector<std::size_t> writingOrder(sheetCount);
  std::iota(writingOrder.begin(), writingOrder.end(), std::size_t{0});
  std::stable_sort(writingOrder.begin(), writingOrder.end(), [&engine](std::size_t a, std::size_t b) {
    return engine.sheet(a).store().size() > engine.sheet(b).store().size();
  });
  std::vector<std::string> extras(sheetCount);
  std::vector<bool> written(sheetCount, false);
  host::Worksheet& active = book.activeSheet();
  for (const std::size_t i : writingOrder) {
    host::Worksheet& sheet = book.sheetFor(engine.sheet(i));
    XmlWriter xml;
    XmlWriter sheetExtras(false);
    SheetWriteContext context{xml, book, sheet, i, &sheet == &active, styles, strings, sheetExtras};
    const auto before =
        static_cast<std::size_t>(std::count(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(i), true));
    package.insert(before, worksheetPart(i), writeWorksheet(context));
    written[i] = true;
    extras[i] = sheetExtras.finish();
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
  for (std::size_t i = 0; i < sheetCount; ++i) {
    types.emplace_back(worksheetPart(i), names::kWorksheetType);
    workbookRels.push_back({"rId" + std::to_string(i + 1), std::string(names::kWorksheetRel),
                            "worksheets/sheet" + std::to_string(i + 1) + ".xml", false});
  }
  const std::size_t next = sheetCount + 1;
  workbookRels.push_back({"rId" + std::to_string(next), std::string(names::kStylesRel), "styles.xml", false});
  workbookRels.push_back(
      {"rId" + std::to_string(next + 1), std::string(names::kSharedStringsRel), "sharedStrings.xml", false});
  if (!objects.empty()) {
    types.emplace_back(std::string(names::kObjectsPart), names::kObjectsType);
    workbookRels.push_back(
        {"rId" + std::to_string(next + 2), std::string(names::kObjectsRel), "tallowin/objects.xml", false});
  }
  // The charts and controls again in the parts other programs read.
  addStandardObjectParts(book, package, types);
  const std::vector<Relationship> rootRels = {
      {"rId1", std::string(names::kOfficeDocumentRel), std::string(names::kWorkbookPart), false},
      {"rId2", std::string(names::kCoreRel), std::string(names::kCorePart), false},
      {"rId3", std::string(names::kAppRel), std::string(names::kAppPart), false},
  };

  std::size_t front = 0;
  package.insert(front++, std::string(names::kContentTypesPart), writeContentTypes(types));
  package.insert(front++, std::string(names::kRootRelsPart), writeRelationships(rootRels));
  package.insert(front++, std::string(names::kAppPart), writeAppProperties());
  package.insert(front++, std::string(names::kCorePart), writeCoreProperties());
  package.insert(front++, std::string(names::kWorkbookPart), std::move(workbook));
  package.insert(front++, std::string(names::kWorkbookRelsPart), writeRelationships(workbookRels));
  package.insert(front++, std::string(names::kStylesPart), styles.write());
  package.insert(front++, std::string(names::kSharedStringsPart), strings.write());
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
