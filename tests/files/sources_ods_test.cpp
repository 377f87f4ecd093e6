#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Value.h"
#include "files/FileError.h"
#include "files/sources/OdsReader.h"
#include "host/Application.h"
#include "sources_test_support.h"

namespace tallowin::files {
namespace {

using engine::ErrorCode;
using engine::Value;
using testing::makeOds;
using testing::makeZip;
using testing::odsContent;

struct Cell {
  const char* address;
  Value value;
};

void expectCells(host::Worksheet& sheet, const std::vector<Cell>& cells) {
  for (const Cell& cell : cells) {
    const Value got = sheet.Range(cell.address).Value();
    EXPECT_EQ(got.kind(), cell.value.kind()) << sheet.Name() << "!" << cell.address << ": " << engine::describe(got);
    EXPECT_EQ(got, cell.value) << sheet.Name() << "!" << cell.address << ": " << engine::describe(got);
  }
}

std::string table(std::string_view name, std::string_view rows) {
  return "<table:table table:name=\"" + std::string(name) + "\">" + std::string(rows) + "</table:table>";
}

// A cell of `type` with `attributes` and an optional paragraph.
std::string cell(std::string_view attributes, std::string_view paragraphs = {}) {
  return "<table:table-cell " + std::string(attributes) + ">" + std::string(paragraphs) + "</table:table-cell>";
}

struct OdsCase {
  const char* what;
  std::string rows;
  std::vector<Cell> cells;
};

std::vector<OdsCase> odsCases() {
  return {
      {"each value type as its value",
       "<table:table-row>" + cell(R"(office:value-type="float" office:value="95.5")", "<text:p>95.50</text:p>") +
           cell(R"(office:value-type="percentage" office:value="0.755")", "<text:p>75.5%</text:p>") +
           cell(R"(office:value-type="currency" office:value="12" office:currency="CNY")", "<text:p>¥12.00</text:p>") +
           cell(R"(office:value-type="string")", "<text:p>张三</text:p>") +
           cell(R"(office:value-type="boolean" office:boolean-value="true")", "<text:p>TRUE</text:p>") +
           cell(R"(office:value-type="boolean" office:boolean-value="false")") +
           cell(R"(office:value-type="date" office:date-value="2024-03-01")") +
           cell(R"(office:value-type="date" office:date-value="2024-03-01T18:00:00")") +
           cell(R"(office:value-type="time" office:time-value="PT06H00M00S")") +
           cell(R"(office:value-type="string" office:string-value="" calcext:value-type="error")",
                "<text:p>#DIV/0!</text:p>") +
           cell(R"(table:formula="of:=[.A1]*2" office:value-type="float" office:value="191")") + cell("") +
           cell(R"(office:value-type="string" office:string-value="原值")", "<text:p>显示</text:p>") +
           "</table:table-row>",
       {{"A1", Value(95.5)},
        {"B1", Value(0.755)},
        {"C1", Value(12.0)},
        {"D1", Value("张三")},
        {"E1", Value(true)},
        {"F1", Value(false)},
        {"G1", Value(45352.0)},
        {"H1", Value(45352.75)},
        {"I1", Value(0.25)},
        {"J1", Value(ErrorCode::Div0)},
        {"K1", Value(191.0)},
        {"L1", Value()},
        {"M1", Value("原值")}}},
      {"a formula is the result the file stored, also of functions the engine lacks",
       "<table:table-row>" + cell(R"(office:value-type="string")", "<text:p>95.4</text:p>") +
           cell(R"x(table:formula="of:=ROUND(VALUE([.A1]))" office:value-type="float" office:value="95")x") +
           cell(R"x(table:formula="of:=NA()" office:value-type="float" office:value="0" calcext:value-type="error")x",
                "<text:p>#N/A</text:p>") +
           "</table:table-row>",
       {{"A1", Value("95.4")}, {"B1", Value(95.0)}, {"C1", Value(ErrorCode::NA)}}},
      {"a date the spreadsheet cannot hold stays the text the cell shows",
       "<table:table-row>" +
           cell(R"(office:value-type="date" office:date-value="1850-05-01")", "<text:p>1850年5月1日</text:p>") +
           "</table:table-row>",
       {{"A1", Value("1850年5月1日")}}},
      {"paragraphs, spaces, tabs, line breaks and spans make the text; notes do not",
       "<table:table-row>" + cell(R"(office:value-type="string")", "<text:p>第一行</text:p><text:p>第二行</text:p>") +
           cell(R"(office:value-type="string")", R"(<text:p><text:s text:c="2"/>李四 </text:p>)") +
           cell(R"(office:value-type="string")", R"(<text:p>a <text:s text:c="2"/>b</text:p>)") +
           cell(R"(office:value-type="string")", "<text:p>  a \n\t b  </text:p>") +
           cell(
               R"(office:value-type="string")",
               R"(<text:p>x<text:tab/>y<text:line-break/><text:span text:style-name="T1">z</text:span> <text:a>w</text:a></text:p>)") +
           cell(R"(office:value-type="string")",
                "<office:annotation><text:p>批注</text:p></office:annotation><text:p>值</text:p>") +
           "</table:table-row>",
       {{"A1", Value("第一行\n第二行")},
        {"B1", Value("  李四 ")},
        {"C1", Value("a   b")},
        {"D1", Value("a b ")},
        {"E1", Value("x\ty\nz w")},
        {"F1", Value("值")}}},
      {"repeated cells and rows are stored as many times; covered cells take their place",
       "<table:table-row table:number-rows-repeated=\"2\">" +
           cell(R"(office:value-type="string")", "<text:p>甲</text:p>") +
           cell(R"(table:number-columns-repeated="3" office:value-type="float" office:value="7")") +
           "</table:table-row>"
           "<table:table-row>" +
           cell(R"(table:number-columns-spanned="2" office:value-type="string")", "<text:p>合并</text:p>") +
           "<table:covered-table-cell/>" + cell(R"(office:value-type="float" office:value="1")") + "</table:table-row>",
       {{"A1", Value("甲")},
        {"B1", Value(7.0)},
        {"D1", Value(7.0)},
        {"E1", Value()},
        {"A2", Value("甲")},
        {"D2", Value(7.0)},
        {"A3", Value("合并")},
        {"B3", Value()},
        {"C3", Value(1.0)}}},
      {"empty repeats only move the position, even to the end of the grid",
       "<table:table-row table:number-rows-repeated=\"1048000\">" + cell(R"(table:number-columns-repeated="16384")") +
           "</table:table-row><table:table-row>" + cell(R"(table:number-columns-repeated="16383")") +
           cell(R"(office:value-type="float" office:value="6")") +
           "</table:table-row>"
           "<table:table-row table:number-rows-repeated=\"99999999999999999999\">" +
           cell(R"(table:number-columns-repeated="99999")") + "</table:table-row>",
       {{"A1048000", Value()}, {"XFD1048001", Value(6.0)}}},
      {"rows inside row groups and header rows",
       "<table:table-header-rows><table:table-row>" + cell(R"(office:value-type="string")", "<text:p>标题</text:p>") +
           "</table:table-row></table:table-header-rows><table:table-row-group><table:table-row-group>"
           "<table:table-row>" +
           cell(R"(office:value-type="float" office:value="1")") +
           "</table:table-row></table:table-row-group></table:table-row-group>",
       {{"A1", Value("标题")}, {"A2", Value(1.0)}}},
  };
}

TEST(OdsReader, ReadsEachCellAsItsValue) {
  for (const OdsCase& c : odsCases()) {
    SCOPED_TRACE(c.what);
    host::Application app;
    host::Workbook& book = app.Workbooks().Add("source");
    readOds(makeOds(odsContent(table("成绩", c.rows))), book, "成绩.ods");
    ASSERT_EQ(book.Worksheets().Count(), 1);
    EXPECT_EQ(book.Worksheets(1).Name(), "成绩");
    expectCells(book.Worksheets(1), c.cells);
  }
}

TEST(OdsReader, AFarValueAfterAnEmptyRepeatIsWhereItBelongs) {
  host::Application app;
  host::Workbook& book = app.Workbooks().Add("source");
  readOds(
      makeOds(odsContent(table("T", "<table:table-row table:number-rows-repeated=\"1048000\"/><table:table-row>" +
                                        cell(R"(table:number-columns-repeated="700")") +
                                        cell(R"(office:value-type="float" office:value="5")") + "</table:table-row>"))),
      book, "a.ods");
  EXPECT_EQ(book.Worksheets(1).UsedRange().Address(), "$ZY$1048001");
}

std::string manyTables(int count) {
  std::string tables;
  for (int i = 0; i < count; ++i) tables += table("T", "");
  return odsContent(tables);
}

TEST(OdsReader, EachTableIsASheetOfItsName) {
  host::Application app;
  host::Workbook& book = app.Workbooks().Add("source");
  const std::string row =
      "<table:table-row>" + cell(R"(office:value-type="float" office:value="1")") + "</table:table-row>";
  readOds(makeOds(odsContent(table("期中", row) + table("Sheet:2", row) + table("期中", row) + table("", row))), book,
          "a.ods");
  ASSERT_EQ(book.Worksheets().Count(), 4);
  EXPECT_EQ(book.Worksheets(1).Name(), "期中");
  EXPECT_EQ(book.Worksheets(2).Name(), "Sheet_2");
  EXPECT_EQ(book.Worksheets(3).Name(), "期中 (2)");
  EXPECT_EQ(book.Worksheets(4).Name(), "Sheet1");

  host::Workbook& many = app.Workbooks().Add("many");
  readOds(makeOds(manyTables(1000)), many, "a.ods");
  EXPECT_EQ(many.Worksheets(1000).Name(), "T (1000)");
}

TEST(OdsReader, FollowsThePrefixesTheDocumentBinds) {
  const std::string content = R"(<doc:document-content xmlns:doc="urn:oasis:names:tc:opendocument:xmlns:office:1.0")"
                              R"( xmlns:t="urn:oasis:names:tc:opendocument:xmlns:table:1.0")"
                              R"( xmlns:p="urn:oasis:names:tc:opendocument:xmlns:text:1.0">)"
                              R"(<doc:body><doc:spreadsheet><t:table t:name="成绩"><t:table-row>)"
                              R"(<t:table-cell doc:value-type="string"><p:p>张三</p:p></t:table-cell>)"
                              R"(<t:table-cell t:number-columns-repeated="2" doc:value-type="float" doc:value="3"/>)"
                              R"(</t:table-row></t:table></doc:spreadsheet></doc:body></doc:document-content>)";
  host::Application app;
  host::Workbook& book = app.Workbooks().Add("source");
  readOds(makeOds(content), book, "a.ods");
  expectCells(book.Worksheets(1), {{"A1", Value("张三")}, {"C1", Value(3.0)}});
}

// The file LibreOffice saved from tests/fixtures/sources/marks.fods.
TEST(OdsReader, ReadsTheFileLibreOfficeSaved) {
  host::Application app;
  host::Workbook& book = app.Workbooks().Add("source");
  readOds(testing::readFile(testing::fixturePath("marks.ods")), book, "marks.ods");
  ASSERT_EQ(book.Worksheets().Count(), 2);
  host::Worksheet& marks = book.Worksheets(1);
  EXPECT_EQ(marks.Name(), "成绩");
  expectCells(marks, {{"A1", Value("姓名")},
                      {"E1", Value("备注")},
                      {"A2", Value("张三")},
                      {"B2", Value(95.5)},
                      {"C2", Value(88.0)},
                      {"D2", Value(183.5)},
                      {"E2", Value("第一行\n第二行")},
                      {"A3", Value("李四 ")},
                      {"D3", Value(179.0)},
                      {"B4", Value("缺考")},
                      {"D4", Value(100.0)},
                      {"A5", Value()},
                      {"B6", Value(45352.0)},
                      {"C6", Value(0.755)},
                      {"A7", Value("合并")},
                      {"B7", Value()},
                      {"C7", Value("优")},
                      {"E7", Value("优")}});
  EXPECT_FALSE(marks.Range("D2").HasFormula());
  EXPECT_EQ(marks.UsedRange().Address(), "$A$1:$E$7");
  EXPECT_EQ(book.Worksheets(2).Name(), "Sheet2");
  EXPECT_EQ(book.Worksheets(2).UsedRange().Address(), "$C$5");
  EXPECT_EQ(book.Worksheets(2).Range("C5").Value(), Value(42.0));
}

std::string withOneCell(std::string_view cellXml) {
  return odsContent(table("T", "<table:table-row>" + std::string(cellXml) + "</table:table-row>"));
}

// The content with a document type declaring an entity after its XML declaration.
std::string withDoctype(std::string content) {
  content.insert(content.find("?>") + 2, R"(<!DOCTYPE office:document-content [<!ENTITY a "aaaaaaaaaa">]>)");
  return content;
}

std::string nestedRowGroups(int depth) {
  std::string rows;
  for (int i = 0; i < depth; ++i) rows += "<table:table-row-group>";
  for (int i = 0; i < depth; ++i) rows += "</table:table-row-group>";
  return odsContent(table("T", rows));
}

TEST(OdsReader, RefusesDamagedOrHostileContent) {
  struct Case {
    const char* what;
    std::string content;
    const char* expectedWords;
  };
  const std::vector<Case> cases = {
      {"a text that is not UTF-8",
       withOneCell("<table:table-cell office:value-type=\"string\"><text:p>\xE5\x90</text:p></table:table-cell>"),
       "不是有效的 UTF-8"},
      {"a repeat that runs values past the last column",
       withOneCell(
           R"(<table:table-cell table:number-columns-repeated="20000" office:value-type="float" office:value="1"/>)"),
       "超出了工作表的范围"},
      {"a repeat that runs values past the last row",
       odsContent(table("T", "<table:table-row table:number-rows-repeated=\"2000000\">" +
                                 cell(R"(office:value-type="float" office:value="1")") + "</table:table-row>")),
       "超出了工作表的范围"},
      {"repeats that would make billions of cells",
       odsContent(
           table("T", "<table:table-row table:number-rows-repeated=\"1048576\">" +
                          cell(R"(table:number-columns-repeated="16384" office:value-type="float" office:value="1")") +
                          "</table:table-row>")),
       "数据太多"},
      {"an entity declaration", withDoctype(withOneCell(cell(R"(office:value-type="string")", "<text:p>&a;</text:p>"))),
       "DTD"},
      {"malformed XML", odsContent("<table:table table:name=\"T\"><table:table-row>"), "XML"},
      {"no spreadsheet", "<office:document-content/>", "没有电子表格"},
      {"no table", odsContent(""), "没有工作表"},
      {"a number that is none", withOneCell(cell(R"(office:value-type="float" office:value="abc")")), "数值无法读取"},
      {"row groups nested without end", nestedRowGroups(200), "嵌套过深"},
      {"more tables than an import needs", manyTables(1001), "工作表太多"},
      {"a run of spaces longer than a cell holds",
       withOneCell(cell(R"(office:value-type="string")", R"(<text:p><text:s text:c="999999999"/></text:p>)")), "太长"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::Application app;
    host::Workbook& book = app.Workbooks().Add("source");
    try {
      readOds(makeOds(c.content), book, "成绩.ods");
      ADD_FAILURE() << "no FileError";
    } catch (const FileError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("“成绩.ods”"), std::string::npos) << message;
      EXPECT_NE(message.find(c.expectedWords), std::string::npos) << message;
    }
  }
}

// A copy of the package with the first occurrence of `from` replaced by
// `to`, of the same length (the zip's sizes stay right, its checksum not).
std::string tampered(std::string bytes, std::string_view from, std::string_view to) {
  const std::size_t at = bytes.find(from);
  if (at == std::string::npos || from.size() != to.size()) throw std::logic_error("nothing to tamper with");
  bytes.replace(at, from.size(), to);
  return bytes;
}

void putLittleEndian32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFFU);
}

std::uint32_t littleEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
  return value;
}

// A copy of the package whose entry for `part` claims, in the directory and
// in its local header, to unpack to `size` bytes whatever it holds.
std::string claimingSize(std::string bytes, std::string_view part, std::uint32_t size) {
  const std::string entry = std::string("PK\x01\x02", 4);
  for (std::size_t at = bytes.find(entry); at != std::string::npos; at = bytes.find(entry, at + 1)) {
    const std::size_t nameLength = littleEndian32(bytes, at + 28) & 0xFFFFU;
    if (bytes.compare(at + 46, nameLength, part) != 0) continue;
    putLittleEndian32(bytes, at + 24, size);
    putLittleEndian32(bytes, littleEndian32(bytes, at + 42) + 22, size);
    return bytes;
  }
  throw std::logic_error("no such part");
}

// A package of an .ods with `count` more parts beside its own.
std::string withManyParts(const std::string& content, int count) {
  std::vector<testing::ZipPart> parts = {{"mimetype", std::string(testing::kOdsMimetype), true},
                                         {"content.xml", content}};
  for (int i = 0; i < count; ++i) parts.push_back({"Pictures/" + std::to_string(i) + ".png", "", true});
  return makeZip(parts);
}

TEST(OdsReader, RefusesDamagedOrHostilePackages) {
  const std::string content = withOneCell(cell(R"(office:value-type="float" office:value="1")"));
  const std::string good = makeOds(content);
  struct Case {
    const char* what;
    std::string bytes;
    const char* expectedWords;
  };
  const std::vector<Case> cases = {
      {"a truncated file", good.substr(0, good.size() / 2), "zip"},
      {"a part whose bytes changed",
       tampered(makeZip({{"mimetype", std::string(testing::kOdsMimetype), true}, {"content.xml", content, true}}),
                "office:value=\"1\"", "office:value=\"2\""),
       "无法解开"},
      {"a part that unpacks to more than 64 MB",
       makeZip({{"mimetype", std::string(testing::kOdsMimetype), true}, {"content.xml", std::string(65U << 20U, ' ')}}),
       "解压后超过"},
      {"a text document", makeOds(content, "application/vnd.oasis.opendocument.text"), "不是 OpenDocument 电子表格"},
      {"an encrypted spreadsheet",
       makeZip({{"mimetype", std::string(testing::kOdsMimetype), true},
                {"content.xml", "encrypted bytes"},
                {"META-INF/manifest.xml", "<manifest:file-entry><manifest:encryption-data/></manifest:file-entry>"}}),
       "密码"},
      {"no content.xml", makeZip({{"mimetype", std::string(testing::kOdsMimetype), true}}), "缺少"},
      // OpenDocument names its parts exactly.
      {"its content named in capitals",
       makeZip({{"mimetype", std::string(testing::kOdsMimetype), true}, {"Content.xml", content}}), "缺少"},
      {"a part that unpacks to more than its entry says",
       claimingSize(makeZip({{"mimetype", std::string(testing::kOdsMimetype), true},
                             {"content.xml", content + std::string(65U << 20U, ' ')}}),
                    "content.xml", 1000),
       "无法解开"},
      {"more parts than a package may hold", withManyParts(content, 10'000), "部件超过 10000 个"},
      {"a file beyond what an import may be",
       makeZip({{"mimetype", std::string(testing::kOdsMimetype), true},
                {"content.xml", content},
                {"Pictures/large.png", std::string(64U << 20U, '\0'), true}}),
       "文件超过 64 MB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::Application app;
    host::Workbook& book = app.Workbooks().Add("source");
    try {
      readOds(c.bytes, book, "成绩.ods");
      ADD_FAILURE() << "no FileError";
    } catch (const FileError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("“成绩.ods”"), std::string::npos) << message;
      EXPECT_NE(message.find(c.expectedWords), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace tallowin::files
