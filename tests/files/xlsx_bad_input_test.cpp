// Files that are not readable workbooks: each is refused with a Chinese
// message naming the file and what is wrong, without a crash or a hang.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "files/xlsx/ReadLimits.h"
#include "files/xlsx/Xlsx.h"
#include "host/Application.h"
#include "xlsx_test_support.h"

namespace tallowin::files {
namespace {

using testing::HandMadeBook;

std::string oneSheet(std::string_view sheetData, std::string_view after = {}) {
  HandMadeBook book;
  book.workbook = testing::workbookXml({"成绩"});
  book.sheets = {testing::worksheetXml(sheetData, after)};
  return testing::packageOf(book);
}

std::string validWorkbook() { return oneSheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"); }

// A valid package with one byte of a part's compressed data changed.
std::string corrupted() {
  HandMadeBook book;
  book.workbook = testing::workbookXml({"成绩"});
  std::string rows;
  for (int r = 1; r <= 200; ++r)
    rows += "<row r=\"" + std::to_string(r) + "\"><c><v>" + std::to_string(r * 7) + "</v></c></row>";
  book.sheets = {testing::worksheetXml(rows)};
  std::string bytes = testing::packageOf(book);
  const std::size_t data = bytes.find("xl/worksheets/sheet1.xml") + 40;
  bytes[data] = static_cast<char>(bytes[data] ^ 0x5A);
  return bytes;
}

// A valid package whose entry `part` claims, in both its local header and
// the central directory, the general-purpose `flags` and the compression
// `method` given: libzip then cannot open it.
std::string withEntryHeader(std::string_view part, std::uint16_t flags, std::uint16_t method) {
  std::string bytes = validWorkbook();
  auto put16 = [&bytes](std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFFU);
    bytes[at + 1] = static_cast<char>(value >> 8U);
  };
  struct Header {
    std::string_view signature;
    std::size_t flagsAt, nameAt;
  };
  for (const Header& header : {Header{{"PK\x03\x04", 4}, 6, 30}, Header{{"PK\x01\x02", 4}, 8, 46}}) {
    for (std::size_t at = bytes.find(header.signature); at != std::string::npos;
         at = bytes.find(header.signature, at + 1)) {
      if (bytes.compare(at + header.nameAt, part.size(), part) != 0) continue;
      put16(at + header.flagsAt, flags);
      put16(at + header.flagsAt + 2, method);
    }
  }
  return bytes;
}

// Nested entities that would expand to a billion "lol"s.
std::string entityBomb() {
  HandMadeBook book;
  book.workbook =
      "<?xml version=\"1.0\"?><!DOCTYPE workbook [<!ENTITY lol \"lol\"><!ENTITY lol2 "
      "\"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\"><!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;\">]>"
      "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheets><sheet name=\"&lol3;\" "
      "sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
  book.sheets = {testing::worksheetXml("")};
  return testing::packageOf(book);
}

std::string repeatedRows(int rows) {
  std::string data;
  for (int r = 1; r <= rows; ++r) data += "<row r=\"" + std::to_string(r) + "\"><c><v>1</v></c><c><v>2</v></c></row>";
  return oneSheet(data);
}

struct BadInput {
  const char* what;
  std::function<std::string()> bytes;
  const char* message;  // a part of the expected message
  xlsx::XlsxLimits limits{};
};

xlsx::XlsxLimits withLimits(const std::function<void(xlsx::XlsxLimits&)>& change) {
  xlsx::XlsxLimits limits;
  change(limits);
  return limits;
}

const std::vector<BadInput>& badInputs() {
  static const std::vector<BadInput> cases = {
      {"empty", [] { return std::string(); }, "文件是空的"},
      {"not a zip", [] { return std::string("学号,姓名\n1,张三\n"); }, "不是 zip 压缩包"},
      {"old binary workbook",
       [] { return std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'); }, "旧式 .xls"},
      {"truncated zip",
       [] {
         const std::string b = validWorkbook();
         return b.substr(0, b.size() / 2);
       },
       "不完整"},
      {"corrupt data", corrupted, "已损坏"},
      {"encrypted entry", [] { return withEntryHeader("xl/workbook.xml", 1, 0); }, "xl/workbook.xml 无法解开"},
      {"unknown compression method", [] { return withEntryHeader("xl/workbook.xml", 0, 77); },
       "xl/workbook.xml 无法解开"},
      {"no workbook part",
       [] {
         return testing::zipOf({{"[Content_Types].xml", "<Types/>"}, {"docProps/app.xml", "<Properties/>"}});
       },
       "缺少工作簿部件 xl/workbook.xml"},
      {"binary workbook",
       [] {
         return testing::zipOf(
             {{"_rels/.rels",
               "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
               "<Relationship Id=\"r\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
               "relationships/officeDocument\" Target=\"xl/workbook.bin\"/></Relationships>"},
              {"xl/workbook.bin", "\x83\x01"}});
       },
       ".xlsb"},
      {"malformed XML",
       [] {
         HandMadeBook book;
         book.workbook = "<workbook><sheets><sheet name=\"a\"></workbook>";
         return testing::packageOf(book);
       },
       "xl/workbook.xml 的 XML 格式有误"},
      {"entity declarations", entityBomb, "DOCTYPE"},
      {"no sheets",
       [] {
         HandMadeBook book;
         book.workbook = testing::workbookXml({});
         return testing::packageOf(book);
       },
       "没有工作表"},
      {"sheet part missing",
       [] {
         HandMadeBook book;
         book.workbook = testing::workbookXml({"成绩", "第二张"});
         book.sheets = {testing::worksheetXml("")};
         return testing::packageOf(book);
       },
       "找不到工作表“第二张”的部件"},
      {"two sheets of one name",
       [] {
         HandMadeBook book;
         book.workbook = testing::workbookXml({"成绩", "成绩"});
         book.sheets = {testing::worksheetXml(""), testing::worksheetXml("")};
         return testing::packageOf(book);
       },
       "有两张工作表都叫“成绩”"},
      {"bad sheet name",
       [] {
         HandMadeBook book;
         book.workbook = testing::workbookXml({"成绩[1]"});
         book.sheets = {testing::worksheetXml("")};
         return testing::packageOf(book);
       },
       "工作表名称“成绩[1]”无效"},
      {"shared string out of range",
       [] {
         HandMadeBook book;
         book.workbook = testing::workbookXml({"成绩"});
         book.sheets = {testing::worksheetXml("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>3</v></c></row>")};
         book.sharedStrings = "<sst><si><t>甲</t></si></sst>";
         return testing::packageOf(book);
       },
       "共享字符串编号 3 超出范围（共 1 个）"},
      {"cell beyond the last column", [] { return oneSheet("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"); },
       "单元格引用“XFE1”无效或超出工作表范围"},
      {"cell beyond the last row", [] { return oneSheet("<row r=\"1048577\"><c r=\"A1048577\"><v>1</v></c></row>"); },
       "行号 1048577 超出工作表范围"},
      {"malformed cell reference", [] { return oneSheet("<row r=\"1\"><c r=\"1A\"><v>1</v></c></row>"); },
       "单元格引用“1A”无效"},
      {"cell in another row", [] { return oneSheet("<row r=\"1\"><c r=\"A2\"><v>1</v></c></row>"); },
       "不在它所在的第 1 行"},
      {"next cell in another row",
       [] { return oneSheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B2\"><v>1</v></c></row>"); },
       "单元格 B2 不在它所在的第 1 行"},
      {"unnamed cell after the last column",
       [] { return oneSheet("<row r=\"1\"><c r=\"XFD1\"><v>1</v></c><c><v>2</v></c></row>"); },
       "第 1 行的单元格超出工作表范围"},
      {"named cell after the last column",
       [] { return oneSheet("<row r=\"1\"><c r=\"XFD1\"><v>1</v></c><c r=\"XFE1\"><v>2</v></c></row>"); },
       "单元格引用“XFE1”无效或超出工作表范围"},
      {"malformed number", [] { return oneSheet("<row r=\"1\"><c r=\"A1\"><v>八十</v></c></row>"); },
       "A1 的数值“八十”无效"},
      {"unknown cell type", [] { return oneSheet("<row r=\"1\"><c r=\"A1\" t=\"q\"><v>1</v></c></row>"); },
       "类型“q”无效"},
      {"part larger than allowed", [] { return repeatedRows(2000); }, "解压后超过",
       withLimits([](xlsx::XlsxLimits& l) { l.maxPartBytes = 1U << 16U; })},
      {"parts together larger than allowed", [] { return repeatedRows(2000); }, "合计超过",
       withLimits([](xlsx::XlsxLimits& l) { l.maxTotalBytes = 1U << 16U; })},
      {"too many cells", [] { return repeatedRows(100); }, "单元格超过 150 个",
       withLimits([](xlsx::XlsxLimits& l) { l.maxCells = 150; })},
      {"too many sheets",
       [] {
         HandMadeBook book;
         book.workbook = testing::workbookXml({"甲", "乙", "丙"});
         book.sheets = {testing::worksheetXml(""), testing::worksheetXml(""), testing::worksheetXml("")};
         return testing::packageOf(book);
       },
       "工作表超过 2 张", withLimits([](xlsx::XlsxLimits& l) { l.maxSheets = 2; })},
      {"too many parts", validWorkbook, "部件超过 3 个", withLimits([](xlsx::XlsxLimits& l) { l.maxParts = 3; })},
  };
  return cases;
}

TEST(XlsxBadInput, EachIsRefusedWithAClearMessage) {
  for (const BadInput& input : badInputs()) {
    SCOPED_TRACE(input.what);
    host::Application app;
    host::RunningApplication running(app);
    host::Workbook& book = app.Workbooks().Add("坏的.xlsx");
    try {
      xlsx::readXlsxWithin(input.bytes(), book, "坏的.xlsx", input.limits);
      ADD_FAILURE() << "read without a complaint";
    } catch (const FileError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("“坏的.xlsx”"), std::string::npos) << message;
      EXPECT_NE(message.find(input.message), std::string::npos) << message;
    }
  }
}

TEST(XlsxBadInput, ColumnSettingsBeyondTheGridAreRefused) {
  host::Application app;
  host::RunningApplication running(app);
  host::Workbook& book = app.Workbooks().Add("坏的.xlsx");
  HandMadeBook bad;
  bad.workbook = testing::workbookXml({"成绩"});
  bad.sheets = {"<worksheet><cols><col min=\"3\" max=\"16385\" width=\"4\"/></cols><sheetData/></worksheet>"};
  EXPECT_THROW(readXlsx(testing::packageOf(bad), book, "坏的.xlsx"), FileError);
}

TEST(XlsxBadInput, AValidWorkbookOfTheSameMakingReads) {
  host::Application app;
  host::RunningApplication running(app);
  host::Workbook& book = app.Workbooks().Add("好的.xlsx");
  EXPECT_TRUE(readXlsx(validWorkbook(), book, "好的.xlsx").empty());
  EXPECT_EQ(book.Worksheets("成绩").Range("A1").Value(), host::Variant(1.0));
}

// A zip whose entries disagree with its directory only in what reading does
// not need is read by the directory, as LibreOffice reads it.
std::string withEveryLocalHeader(std::size_t offset, std::string_view bytesThere) {
  std::string bytes = validWorkbook();
  const std::string_view local("PK\x03\x04", 4);
  for (std::size_t at = bytes.find(local); at != std::string::npos; at = bytes.find(local, at + 1))
    bytes.replace(at + offset, bytesThere.size(), bytesThere);
  return bytes;
}

TEST(XlsxHarmlessZipDisagreements, AreReadAsLibreOfficeReadsThem) {
  const std::vector<std::pair<const char*, std::function<std::string()>>> cases = {
      {"local headers need a later version", [] { return withEveryLocalHeader(4, std::string("\x2D\x00", 2)); }},
      {"local headers have another time", [] { return withEveryLocalHeader(10, std::string("\x00\x00\x21\x00", 4)); }},
      {"bytes after the end of the directory", [] { return validWorkbook() + std::string(37, '\0'); }},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    host::Application app;
    host::RunningApplication running(app);
    host::Workbook& book = app.Workbooks().Add("别人的.xlsx");
    EXPECT_NO_THROW(readXlsx(bytes(), book, "别人的.xlsx"));
    EXPECT_EQ(book.Worksheets("成绩").Range("A1").Value(), host::Variant(1.0));
  }
}

}  // namespace
}  // namespace tallowin::files
