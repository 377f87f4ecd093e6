#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Value.h"
#include "files/FileError.h"
#include "files/sources/CsvReader.h"
#include "files/sources/TextEncoding.h"
#include "host/Application.h"

namespace tallowin::files {
namespace {

using engine::Value;

struct Cell {
  const char* address;
  Value value;
};

struct CsvCase {
  const char* what;
  std::string bytes;
  const char* fileName;
  std::vector<Cell> cells;
};

// The cells each text gives, as a spreadsheet program opening the file shows them.
std::vector<CsvCase> csvCases() {
  return {
      {"UTF-8 without a byte-order mark",
       "姓名,语文\n张三,95\n李四,87.5\n",
       "成绩.csv",
       {{"A1", Value("姓名")}, {"B1", Value("语文")}, {"A2", Value("张三")}, {"B2", Value(95.0)}, {"B3", Value(87.5)}}},
      {"UTF-8 with a byte-order mark and CRLF line ends",
       "\xEF\xBB\xBF姓名,成绩\r\n张三,90\r\n",
       "成绩.csv",
       {{"A1", Value("姓名")}, {"B1", Value("成绩")}, {"A2", Value("张三")}, {"B2", Value(90.0)}, {"A3", Value()}}},
      {"GB18030, as Chinese spreadsheet programs save",
       "\xD0\xD5\xC3\xFB,\xB3\xC9\xBC\xA8\r\n\xD5\xC5\xC8\xFD,88\r\n\xC0\xEE\xCB\xC4,76\r\n",
       "成绩.csv",
       {{"A1", Value("姓名")},
        {"B1", Value("成绩")},
        {"A2", Value("张三")},
        {"B2", Value(88.0)},
        {"A3", Value("李四")}}},
      {"UTF-16LE with a byte-order mark, tab separated (.txt)",
       std::string("\xFF\xFE") +
           std::string("\xd3\x59\x0d\x54\x09\x00\x10\x62\xe9\x7e\x0d\x00\x0a\x00\x20\x5f\x09\x4e\x09\x00\x39\x00\x35"
                       "\x00\x0d\x00\x0a\x00",
                       28),
       "成绩.txt",
       {{"A1", Value("姓名")}, {"B1", Value("成绩")}, {"A2", Value("张三")}, {"B2", Value(95.0)}}},
      {"quoted fields hold separators, quotes and line breaks",
       "\"张三, 李四\",\"他说\"\"好\"\"\",\"第一行\n第二行\"\n下一行\n",
       "a.csv",
       {{"A1", Value("张三, 李四")},
        {"B1", Value("他说\"好\"")},
        {"C1", Value("第一行\n第二行")},
        {"A2", Value("下一行")}}},
      {"a field reads as a number when it is one, quoted or not; other text stays as written",
       " 85 ,60%,1e3,-0.5,00123,12a,\"95\", 张三 ,=1+2,TRUE\n",
       "a.csv",
       {{"A1", Value(85.0)},
        {"B1", Value(0.6)},
        {"C1", Value(1000.0)},
        {"D1", Value(-0.5)},
        {"E1", Value(123.0)},
        {"F1", Value("12a")},
        {"G1", Value(95.0)},
        {"H1", Value(" 张三 ")},
        {"I1", Value("=1+2")},
        {"J1", Value("TRUE")}}},
      {"empty fields and empty lines keep their place",
       "a,,c\n\n,e\n",
       "a.csv",
       {{"A1", Value("a")}, {"B1", Value()}, {"C1", Value("c")}, {"A2", Value()}, {"A3", Value()}, {"B3", Value("e")}}},
      {"a lone CR ends a line", "a\rb\r", "a.csv", {{"A1", Value("a")}, {"A2", Value("b")}, {"A3", Value()}}},
      {"a tab separates .txt and .tsv fields, a comma does not",
       "a,b\tc\n",
       "list.tsv",
       {{"A1", Value("a,b")}, {"B1", Value("c")}}},
      {"a quote that is never closed runs to the end",
       "x,\"abc\nxyz",
       "a.csv",
       {{"B1", Value("abc\nxyz")}, {"A2", Value()}}},
      {"text after a closing quote is kept", "\"ab\"c,d\n", "a.csv", {{"A1", Value("abc")}, {"B1", Value("d")}}},
      {"a quote inside a bare field is a quote", "ab\"c,d\n", "a.csv", {{"A1", Value("ab\"c")}, {"B1", Value("d")}}},
  };
}

TEST(CsvReader, ReadsEachTextAsASpreadsheetProgramOpensIt) {
  for (const CsvCase& c : csvCases()) {
    SCOPED_TRACE(c.what);
    host::Application app;
    host::Workbook& book = app.Workbooks().Add("source");
    readCsv(c.bytes, book, c.fileName, csvSeparatorFor(c.fileName));
    ASSERT_EQ(book.Worksheets().Count(), 1);
    host::Worksheet& sheet = book.Worksheets(1);
    for (const Cell& cell : c.cells) {
      const Value got = sheet.Range(cell.address).Value();
      EXPECT_EQ(got.kind(), cell.value.kind()) << cell.address << ": " << engine::describe(got);
      EXPECT_EQ(got, cell.value) << cell.address << ": " << engine::describe(got);
      EXPECT_FALSE(sheet.Range(cell.address).HasFormula()) << cell.address;
    }
  }
}

TEST(CsvReader, NamesTheSheetAfterTheFile) {
  struct Case {
    const char* fileName;
    const char* sheet;
  };
  for (const Case& c : std::vector<Case>{{"初一(3)班成绩.csv", "初一(3)班成绩"},
                                         {"期中.CSV", "期中"},
                                         {"a[1]:b?.csv", "a_1__b_"},
                                         {"'引号'.csv", "引号"},
                                         {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二.csv",
                                          "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一"}}) {
    host::Application app;
    host::Workbook& book = app.Workbooks().Add("source");
    readCsv("1\n", book, c.fileName, ',');
    EXPECT_EQ(book.Worksheets(1).Name(), c.sheet) << c.fileName;
  }
}

TEST(CsvReader, EmptyFieldsBeyondTheGridTakeNoRoom) {
  host::Application app;
  host::Workbook& book = app.Workbooks().Add("source");
  std::string text = "a" + std::string(20'000, ',') + "\n" + std::string(1'100'000, '\n');
  readCsv(text, book, "wide.csv", ',');
  EXPECT_EQ(book.Worksheets(1).UsedRange().Address(), "$A$1");
}

TEST(CsvReader, RefusesWhatItCannotRead) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* expectedWords;
  };
  const std::vector<Case> cases = {
      {"bytes that are neither UTF-8 nor GB18030", "\xFF\xFF\xFF,1\n", "编码"},
      {"a binary file", std::string("PK\0\0\x01\x02", 6), "不是文本文件"},
      {"a value beyond the last column", std::string(16'384, ',') + "x\n", "超出了工作表的范围"},
      {"a value beyond the last row", std::string(1'048'576, '\n') + "x\n", "超出了工作表的范围"},
      {"a field longer than a cell holds", std::string(32'767 * 4 + 1, 'x'), "太长"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::Application app;
    host::Workbook& book = app.Workbooks().Add("source");
    try {
      readCsv(c.bytes, book, "成绩.csv", ',');
      ADD_FAILURE() << "no FileError";
    } catch (const FileError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("“成绩.csv”"), std::string::npos) << message;
      EXPECT_NE(message.find(c.expectedWords), std::string::npos) << message;
    }
  }
}

TEST(TextEncoding, TellsWhichEncodingTheBytesAre) {
  struct Case {
    std::string bytes;
    TextEncoding encoding;
    const char* utf8;
  };
  for (const Case& c :
       std::vector<Case>{{"abc", TextEncoding::Utf8, "abc"},
                         {"\xEF\xBB\xBF张三", TextEncoding::Utf8, "张三"},
                         {"\xD5\xC5\xC8\xFD", TextEncoding::Gb18030, "张三"},
                         {"\x81\x30\x81\x30", TextEncoding::Gb18030, "\xC2\x80"},  // a four-byte GB18030 code
                         {std::string("\xFF\xFE\x20\x5F\x09\x4E", 6), TextEncoding::Utf16LE, "张三"},
                         {std::string("\xFE\xFF\x5F\x20\x4E\x09", 6), TextEncoding::Utf16BE, "张三"}}) {
    const auto decoded = decodeText(c.bytes);
    ASSERT_TRUE(decoded) << c.utf8;
    EXPECT_EQ(decoded->encoding, c.encoding) << c.utf8;
    EXPECT_EQ(decoded->utf8, c.utf8);
  }
  EXPECT_FALSE(decodeText("\xEF\xBB\xBF\xD5\xC5"));  // a UTF-8 mark before bytes that are not UTF-8
  EXPECT_FALSE(decodeText("\xFF\xFF"));
}

}  // namespace
}  // namespace tallowin::files
