// Feeds arbitrary bytes to readXlsx. The first byte says where they go: 0
// (or any byte not below) the whole package; 1 to 5 one part of an
// otherwise valid package (the worksheet, the styles, the shared strings,
// the workbook part, our own objects part); 6 to 8 one of the standard
// parts a sheet's controls and chart are read from when our own part is
// absent (the legacy drawing, a control's property part, the chart part),
// so the XML readers are reached without the fuzzer having to make zips. A file either reads or is refused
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

// The second sheet's controls and chart, for the slots without our part.
constexpr const char* kObjectsSheet =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
    "xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\"><sheetData/>"
    "<drawing r:id=\"rId1\"/><legacyDrawing r:id=\"rId2\"/><mc:AlternateContent><mc:Choice Requires=\"x14\"><controls>"
    "<control shapeId=\"2049\" r:id=\"rId3\" name=\"List Box 4\"><controlPr><anchor><from><xdr:col>1</xdr:col>"
    "<xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></from><to><xdr:col>2</xdr:col>"
    "<xdr:colOff>0</xdr:colOff><xdr:row>9</xdr:row><xdr:rowOff>0</xdr:rowOff></to></anchor></controlPr></control>"
    "</controls></mc:Choice></mc:AlternateContent></worksheet>";
constexpr const char* kObjectsSheetRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing\" "
    "Target=\"../drawings/drawing2.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/vmlDrawing\" "
    "Target=\"../drawings/vmlDrawing2.vml\"/>"
    "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/ctrlProp\" "
    "Target=\"../ctrlProps/ctrlProp1.xml\"/></Relationships>";
constexpr const char* kVml =
    "<xml xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
    "xmlns:x=\"urn:schemas-microsoft-com:office:excel\"><v:shape id=\"List_x0020_Box_x0020_4\" "
    "o:spid=\"_x0000_s2049\" style=\"position:absolute\"><x:ClientData ObjectType=\"List\">"
    "<x:Anchor>1, 0, 1, 0, 2, 0, 9, "
    "0</x:Anchor><x:FmlaRange>试卷分!$C$3:$C$4</x:FmlaRange><x:FmlaLink>$A$1</x:FmlaLink>"
    "<x:Sel>1</x:Sel></x:ClientData></v:shape></xml>";
constexpr const char* kControlProperties =
    "<formControlPr xmlns=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/main\" objectType=\"List\" "
    "fmlaRange=\"试卷分!$C$3:$C$4\" fmlaLink=\"$A$1\" sel=\"2\"/>";
constexpr const char* kDrawing =
    "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><xdr:twoCellAnchor><xdr:from><xdr:col>3</"
    "xdr:col>"
    "<xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>9</xdr:col>"
    "<xdr:colOff>0</xdr:colOff><xdr:row>20</xdr:row><xdr:rowOff>0</xdr:rowOff></"
    "xdr:to><xdr:graphicFrame><xdr:nvGraphicFramePr>"
    "<xdr:cNvPr id=\"2\" name=\"图表 2\"/></xdr:nvGraphicFramePr><a:graphic><a:graphicData><c:chart "
    "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" r:id=\"rId1\"/>"
    "</a:graphicData></a:graphic></xdr:graphicFrame><xdr:clientData/></xdr:twoCellAnchor></xdr:wsDr>";
constexpr const char* kDrawingRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart\" "
    "Target=\"../charts/chart1.xml\"/></Relationships>";
constexpr const char* kChart =
    "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart><c:title><c:tx><c:rich><a:p><a:r>"
    "<a:t>学生成长图</a:t></a:r></a:p></c:rich></c:tx></c:title><c:plotArea><c:lineChart><c:ser><c:tx><c:v>成绩</c:v>"
    "</c:tx><c:cat><c:strRef><c:f>试卷分!$C$3:$E$3</c:f></c:strRef></c:cat><c:val><c:numRef><c:f>试卷分!$C$3:$E$3</c:f>"
    "</c:numRef></c:val></c:ser></c:lineChart><c:catAx><c:crossesAt val=\"0\"/></c:catAx><c:valAx><c:scaling>"
    "<c:max val=\"150\"/><c:min val=\"0\"/></c:scaling><c:majorUnit val=\"10\"/></c:valAx></c:plotArea></c:chart>"
    "</c:chartSpace>";
constexpr std::uint8_t kLastSlot = 8;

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
  writer.add("xl/styles.xml", pick(2, kStyles));
  writer.add("xl/sharedStrings.xml", pick(3, kStrings));
  if (slot < 6) {
    writer.add("xl/worksheets/sheet2.xml", kSheet);
    writer.add("xl/tallowin/objects.xml", pick(5, kObjects));
    return writer.finish();
  }
  writer.add("xl/worksheets/sheet2.xml", kObjectsSheet);
  writer.add("xl/worksheets/_rels/sheet2.xml.rels", kObjectsSheetRels);
  writer.add("xl/drawings/vmlDrawing2.vml", pick(6, kVml));
  writer.add("xl/ctrlProps/ctrlProp1.xml", pick(7, kControlProperties));
  writer.add("xl/drawings/drawing2.xml", kDrawing);
  writer.add("xl/drawings/_rels/drawing2.xml.rels", kDrawingRels);
  writer.add("xl/charts/chart1.xml", pick(8, kChart));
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
  const std::uint8_t slot = data[0] <= kLastSlot ? data[0] : 0;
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
