// Feeds arbitrary bytes to readXlsx. The first byte says where they go: 0
// (or any byte not below) the whole package; 1 to 5 one part of an
// otherwise valid package (the worksheet, the styles, the shared strings,
// the workbook part, our own objects part), so the XML readers are reached
// without the fuzzer having to make zips. A file either reads or is refused
// with a FileError; what reads is written and read once more.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/xlsx/Package.h"
#include "files/xlsx/Xlsx.h"
#include "host/Application.h"

namespace {

namespace files = tallowin::files;
namespace host = tallowin::host;

constexpr const char* kWorkbook =
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
    "<sheet name=\"试卷分\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"设置\" sheetId=\"2\" r:id=\"rId2\"/></sheets>"
    "<definedNames><definedName name=\"成绩\">试卷分!$C$3:$C$9</definedName></definedNames></workbook>";
constexpr const char* kSheet =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
    "<row r=\"3\"><c r=\"C3\" s=\"1\"><v>87.5</v></c><c t=\"s\"><v>0</v></c>"
    "<c><f t=\"shared\" ref=\"E3:E4\" si=\"0\">C3*2</f><v>175</v></c></row></sheetData></worksheet>";
constexpr const char* kStyles =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><fonts><font><sz val=\"12\"/>"
    "<name val=\"宋体\"/></font></fonts><borders><border><left style=\"thin\"/></border></borders><cellXfs>"
    "<xf fontId=\"0\" borderId=\"0\"/><xf numFmtId=\"2\" fontId=\"0\" borderId=\"0\"/></cellXfs></styleSheet>";
constexpr const char* kStrings =
    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>张三</t></si></sst>";
constexpr const char* kObjects = "<objects xmlns=\"urn:tallowin:xlsx:objects\" version=\"1\"/>";

std::string packageWith(std::uint8_t slot, std::string_view part) {
  const auto pick = [&](std::uint8_t own, const char* fallback) {
    return slot == own ? std::string(part) : std::string(fallback);
  };
  const std::string rels =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
      "Target=\"worksheets/sheet1.xml\"/>"
      "<Relationship Id=\"rId2\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
      "Target=\"worksheets/sheet2.xml\"/>"
      "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
      "Target=\"styles.xml\"/>"
      "<Relationship Id=\"rId4\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
      "Target=\"sharedStrings.xml\"/>"
      "<Relationship Id=\"rId5\" Type=\"urn:tallowin:xlsx:relationships:objects\" Target=\"tallowin/objects.xml\"/>"
      "</Relationships>";
  files::xlsx::PackageWriter writer("fuzz.xlsx", 0);
  writer.add("xl/workbook.xml", pick(4, kWorkbook));
  writer.add("xl/_rels/workbook.xml.rels", rels);
  writer.add("xl/worksheets/sheet1.xml", pick(1, kSheet));
  writer.add("xl/worksheets/sheet2.xml", kSheet);
  writer.add("xl/styles.xml", pick(2, kStyles));
  writer.add("xl/sharedStrings.xml", pick(3, kStrings));
  writer.add("xl/tallowin/objects.xml", pick(5, kObjects));
  return writer.finish();
}

bool readsOrRefuses(std::string_view bytes, host::Application& app) {
  host::Workbook& book = app.Workbooks().Add("fuzz.xlsx");
  try {
    files::readXlsx(bytes, book, "fuzz.xlsx");
  } catch (const files::FileError&) {
    app.Workbooks().remove(book);
    return false;
  }
  app.Workbooks().remove(book);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::uint8_t slot = data[0] <= 5 ? data[0] : 0;
  const std::string bytes = slot == 0 ? std::string(rest) : packageWith(slot, rest);

  host::Application app;
  host::RunningApplication running(app);
  host::Workbook& book = app.Workbooks().Add("fuzz.xlsx");
  try {
    files::readXlsx(bytes, book, "fuzz.xlsx");
  } catch (const files::FileError&) {
    return 0;
  }
  // What was read is written, and the written file reads again.
  std::string written;
  try {
    written = files::writeXlsx(book);
  } catch (const files::FileError&) {
    return 0;
  }
  if (!readsOrRefuses(written, app)) __builtin_trap();
  return 0;
}
