// The .xls reader over workbooks built record by record (xls_test_support.h):
// the record kinds and layouts a spreadsheet program does not write on
// request. LibreOffice 7.4 opens such files with the same texts, numbers,
// booleans and errors (checked with formulas that compute their stored
// results: LibreOffice computes the formulas of files it did not write
// again). Where it differs, the test says so.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ErrorCode.h"
#include "engine/Value.h"
#include "host/Application.h"
#include "xls_test_support.h"

namespace tallowin::files {
namespace {

using namespace std::string_literals;
using engine::ErrorCode;
using engine::Value;
using testing::BiffBook;
using testing::cellAt;
using testing::continueRecord;
using testing::le16;
using testing::le32;
using testing::record;
using testing::unicodeString;
using testing::XlsBook;

BiffBook oneSheet(std::string records) {
  BiffBook book;
  book.sheets = {{unicodeString(u"成绩", true), std::move(records)}};
  return book;
}

constexpr std::uint16_t kSst = 0x00FC;
constexpr std::uint16_t kString = 0x0207;

TEST(XlsRecords, ReadsEachKindOfCellRecord) {
  const std::string textResult = testing::formulaCell(0, 0, testing::specialResult(0, 0));
  struct Case {
    const char* what;
    std::string records;
    Value expected;  // in A1
  };
  const std::vector<Case> cases = {
      {"NUMBER", testing::numberCell(0, 0, 95.5), Value(95.5)},
      // LibreOffice shows "NaN"; a cell of ours holds no such number.
      {"NUMBER that is no number", testing::numberCell(0, 0, std::numeric_limits<double>::quiet_NaN()),
       Value(ErrorCode::Num)},
      {"NUMBER that is infinite", testing::numberCell(0, 0, std::numeric_limits<double>::infinity()),
       Value(ErrorCode::Num)},
      {"RK integer", testing::rkCell(0, 0, 88U << 2U | 2U), Value(88.0)},
      {"RK negative integer", testing::rkCell(0, 0, 0xFFFFFFF6U), Value(-3.0)},
      {"RK hundredths of an integer", testing::rkCell(0, 0, 9550U << 2U | 3U), Value(95.5)},
      {"RK double", testing::rkCell(0, 0, 0x3FF80000U), Value(1.5)},
      {"RK hundredths of a double", testing::rkCell(0, 0, 0x3FF80001U), Value(0.015)},
      {"MULRK",
       record(0x00BD, le16(0) + le16(0) + le16(15) + le32(7U << 2U | 2U) + le16(15) + le32(0x3FF80000U) + le16(1)),
       Value(7.0)},
      {"LABEL", record(0x0204, cellAt(0, 0) + unicodeString(u"张三")), Value("张三")},
      {"LABEL in Latin-1, one byte a character", record(0x0204, cellAt(0, 0) + unicodeString(u"Zo\u00eb")),
       Value("Zoë")},
      {"RSTRING with its runs", record(0x00D6, cellAt(0, 0) + unicodeString(u"优秀") + le16(1) + le32(0x00050001U)),
       Value("优秀")},
      {"BOOLERR TRUE", testing::boolErrCell(0, 0, 1, false), Value(true)},
      {"BOOLERR FALSE", testing::boolErrCell(0, 0, 0, false), Value(false)},
      {"BOOLERR #NULL!", testing::boolErrCell(0, 0, 0x00, true), Value(ErrorCode::Null)},
      {"BOOLERR #DIV/0!", testing::boolErrCell(0, 0, 0x07, true), Value(ErrorCode::Div0)},
      {"BOOLERR #VALUE!", testing::boolErrCell(0, 0, 0x0F, true), Value(ErrorCode::Value)},
      {"BOOLERR #REF!", testing::boolErrCell(0, 0, 0x17, true), Value(ErrorCode::Ref)},
      {"BOOLERR #NAME?", testing::boolErrCell(0, 0, 0x1D, true), Value(ErrorCode::Name)},
      {"BOOLERR #NUM!", testing::boolErrCell(0, 0, 0x24, true), Value(ErrorCode::Num)},
      {"BOOLERR #N/A", testing::boolErrCell(0, 0, 0x2A, true), Value(ErrorCode::NA)},
      {"BOOLERR with a code of a later version", testing::boolErrCell(0, 0, 0x2B, true), Value(ErrorCode::NA)},
      {"FORMULA with a number", testing::formulaCell(0, 0, testing::le64(183.5)), Value(183.5)},
      {"FORMULA with a boolean", testing::formulaCell(0, 0, testing::specialResult(1, 1)), Value(true)},
      {"FORMULA with an error", testing::formulaCell(0, 0, testing::specialResult(2, 0x07)), Value(ErrorCode::Div0)},
      {"FORMULA with an empty text", testing::formulaCell(0, 0, testing::specialResult(3, 0)), Value()},
      {"FORMULA with a text", textResult + record(kString, unicodeString(u"及格")), Value("及格")},
      {"FORMULA with a text, a shared formula between",
       textResult + record(0x04BC, std::string(10, '\0')) + record(kString, unicodeString(u"及格")), Value("及格")},
      {"FORMULA with a text going on in a CONTINUE record",
       textResult + record(kString, le16(4) + std::string("\x00", 1) + "ab") +
           continueRecord(std::string("\x01", 1) + le16(u'c') + le16(u'中')),
       Value("abc中")},
      {"FORMULA with a text whose STRING record is missing",
       textResult + testing::numberCell(1, 0, 2) + record(kString, unicodeString(u"别的")), Value()},
      {"BLANK", record(0x0201, cellAt(0, 0)), Value()},
      {"a NUMBER of a chart inside the sheet",
       BiffBook().bof(0x0020) + testing::numberCell(0, 0, 5) + record(0x000A, ""), Value()},
      {"the last of two records for one cell", testing::numberCell(0, 0, 1) + testing::numberCell(0, 0, 2), Value(2.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      XlsBook read(testing::xlsFile(oneSheet(c.records)));
      testing::expectCells(read.book.Worksheets(1), {{"A1", c.expected}});
    } catch (const FileError& error) {
      ADD_FAILURE() << error.what();
    }
  }
}

TEST(XlsRecords, ReadsTheCellsOfAMulRkRecordAcrossTheRow) {
  XlsBook read(
      testing::xlsFile(oneSheet(record(0x00BD, le16(4) + le16(2) + le16(15) + le32(1U << 2U | 2U) + le16(15) +
                                                   le32(2U << 2U | 2U) + le16(15) + le32(3U << 2U | 2U) + le16(4)))));
  testing::expectCells(read.book.Worksheets(1),
                       {{"B5", Value()}, {"C5", Value(1.0)}, {"D5", Value(2.0)}, {"E5", Value(3.0)}, {"F5", Value()}});
}

// The shared strings in an SST record and the CONTINUE records after it,
// split where Excel splits them: between strings, inside the characters
// (the rest starting with a flag byte of its own, which may change the
// width), right after a string's header, inside its runs or phonetic data.
TEST(XlsRecords, ReadsSharedStringsSplitAcrossContinueRecords) {
  const std::string nul(1, '\0');
  const std::string wide("\x01", 1);
  struct Case {
    const char* what;
    std::string sst;  // the SST record and its CONTINUE records
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"two strings, the second in a CONTINUE record",
       record(kSst, le32(2) + le32(2) + unicodeString(u"姓名")) + continueRecord(unicodeString(u"abc")),
       {"姓名", "abc"}},
      {"one byte a character, then UTF-16",
       record(kSst, le32(1) + le32(1) + le16(5) + nul + "abc") + continueRecord(wide + le16(u'd') + le16(u'中')),
       {"abcd中"}},
      {"UTF-16, then one byte a character",
       record(kSst, le32(1) + le32(1) + le16(3) + wide + le16(u'中')) + continueRecord(nul + "de"),
       {"中de"}},
      {"the characters all in the CONTINUE record",
       record(kSst, le32(2) + le32(2) + le16(2) + nul) + continueRecord(wide + le16(u'张') + le16(u'三')) +
           continueRecord(unicodeString(u"x")),
       {"张三", "x"}},
      {"rich text with its runs split",
       record(kSst, le32(2) + le32(2) + le16(2) + std::string("\x09", 1) + le16(2) + le16(u'优') + le16(u'秀') +
                        le32(0x00010000U) + le16(1)) +
           continueRecord(le16(5) + unicodeString(u"良")),
       {"优秀", "良"}},
      {"phonetic data after the characters",
       record(kSst, le32(2) + le32(2) + le16(2) + std::string("\x05", 1) + le32(6) + le16(u'曾') + le16(u'经') +
                        "\x01\x00"s) +
           continueRecord("\x02\x00\x03\x00"s + unicodeString(u"ok")),
       {"曾经", "ok"}},
      {"an empty string", record(kSst, le32(2) + le32(2) + unicodeString(u"") + unicodeString(u"末")), {"", "末"}},
      {"fewer strings than the count says", record(kSst, le32(9) + le32(9) + unicodeString(u"一")), {"一"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BiffBook book;
    book.globals = c.sst;
    std::string cells;
    for (std::size_t i = 0; i < c.expected.size(); ++i)
      cells += testing::labelSstCell(static_cast<int>(i), 0, static_cast<std::uint32_t>(i));
    book.sheets = {{unicodeString(u"成绩", true), cells}};
    try {
      XlsBook read(testing::xlsFile(book));
      for (std::size_t i = 0; i < c.expected.size(); ++i)
        EXPECT_EQ(read.book.Worksheets(1).Cells(static_cast<int>(i) + 1, 1).Value(), Value(c.expected[i])) << i;
    } catch (const FileError& error) {
      ADD_FAILURE() << error.what();
    }
  }
}

// Excel 5 and 95 files ("Book" stream, BIFF5): texts are bytes in the code
// page the CODEPAGE record names.
TEST(XlsRecords, ReadsAnExcel95FileInItsCodePage) {
  BiffBook chinese;
  chinese.biff8 = false;
  chinese.codePage = 936;
  chinese.sheets = {
      {testing::byteString("\xB3\xC9\xBC\xA8\xB1\xED", true),                        // 成绩表
       record(0x0204, cellAt(0, 0) + testing::byteString("\xD0\xD5\xC3\xFB")) +      // 姓名
           record(0x0204, cellAt(1, 0) + testing::byteString("\xD5\xC5\xC8\xFD")) +  // 张三
           testing::rkCell(1, 1, 95U << 2U | 2U) + testing::formulaCell(1, 2, testing::specialResult(0, 0)) +
           record(kString, testing::byteString("\xBC\xB0\xB8\xF1")) +                               // 及格
           record(0x00D6, cellAt(1, 3) + testing::byteString("\xD3\xC5\xD0\xE3\xD1\xA7\xC9\xFA") +  // 优秀学生
                              "\x01\x00\x01"s)},  // one run: from character 0, font 1
      {testing::byteString("\xB5\xDA\xB6\xFE\xD2\xB3", true), testing::numberCell(0, 0, 2)},  // 第二页
  };
  XlsBook read(testing::xlsFile(chinese, "Book"));
  ASSERT_EQ(read.book.Worksheets().Count(), 2);
  EXPECT_EQ(read.book.Worksheets(1).Name(), "成绩表");
  EXPECT_EQ(read.book.Worksheets(2).Name(), "第二页");
  testing::expectCells(read.book.Worksheets(1), {{"A1", Value("姓名")},
                                                 {"A2", Value("张三")},
                                                 {"B2", Value(95.0)},
                                                 {"C2", Value("及格")},
                                                 {"D2", Value("优秀学生")}});

  struct Case {
    std::uint16_t codePage;
    std::string bytes;
    const char* expected;
  };
  for (const Case& c : std::vector<Case>{{1252, "Caf\xE9", "Café"},
                                         {1251, "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
                                         {950, "\xA4\xA4\xA4\xE5", "中文"},
                                         {437, "\x82t\x82", "été"},
                                         {1, "Caf\xE9", "Café"}}) {  // a code page no one has: windows-1252
    SCOPED_TRACE(c.codePage);
    BiffBook book;
    book.biff8 = false;
    book.codePage = c.codePage;
    book.sheets = {{testing::byteString("S", true), record(0x0204, cellAt(0, 0) + testing::byteString(c.bytes))}};
    XlsBook other(testing::xlsFile(book, "Book"));
    EXPECT_EQ(other.book.Worksheets(1).Range("A1").Value(), Value(c.expected));
  }
}

// LibreOffice shows a chart sheet as an empty sheet and reads a macro
// sheet's cells; an import wants neither.
TEST(XlsRecords, ReadsWorksheetsOnlyAndKeepsHiddenOnes) {
  BiffBook book;
  book.sheets = {{unicodeString(u"图表", true), testing::numberCell(0, 0, 1), 2},
                 {unicodeString(u"成绩", true), testing::numberCell(0, 0, 2)},
                 {unicodeString(u"宏", true), testing::numberCell(0, 0, 3), 1},
                 {unicodeString(u"隐藏", true), testing::numberCell(0, 0, 4), 0, 1},
                 {unicodeString(u"模块", true), "", 6}};
  XlsBook read(testing::xlsFile(book));
  ASSERT_EQ(read.book.Worksheets().Count(), 2);
  EXPECT_EQ(read.book.Worksheets(1).Name(), "成绩");
  EXPECT_EQ(read.book.Worksheets(1).Range("A1").Value(), Value(2.0));
  EXPECT_EQ(read.book.Worksheets(2).Name(), "隐藏");
  EXPECT_EQ(read.book.Worksheets(2).Range("A1").Value(), Value(4.0));

  BiffBook charts;
  charts.sheets = {{unicodeString(u"图表", true), "", 2}};
  EXPECT_NE(testing::xlsRefusal(testing::xlsFile(charts)).find("没有能读取的工作表"), std::string::npos);
}

// Some programs write the sheet list's offsets wrong. LibreOffice then shows
// the sheets empty; their data follow the globals in the order of the list,
// and are read from there. So are sheets listed where no sheet starts: at
// the globals, or at a chart inside another sheet (which, read as a sheet
// of its own, would have its records read twice).
TEST(XlsRecords, FindsTheSheetsWhereTheSheetListPointsElsewhere) {
  const std::string chart = BiffBook().bof(0x0020) + record(0x000A, "");
  BiffBook book;
  book.sheets = {{unicodeString(u"一", true), testing::numberCell(0, 0, 1) + chart},
                 {unicodeString(u"二", true), testing::numberCell(0, 0, 2)}};
  const auto chartAt = static_cast<std::uint32_t>(book.stream().find(chart));
  for (const std::uint32_t at : {0U, chartAt, 0xFFFFFFF0U}) {
    SCOPED_TRACE(at);
    book.everySheetAt = at;
    XlsBook read(testing::xlsFile(book));
    ASSERT_EQ(read.book.Worksheets().Count(), 2);
    EXPECT_EQ(read.book.Worksheets("一").Range("A1").Value(), Value(1.0));
    EXPECT_EQ(read.book.Worksheets("二").Range("A1").Value(), Value(2.0));
  }
  BiffBook single;
  single.sheets = {{unicodeString(u"一", true), testing::numberCell(0, 0, 1)}};
  single.everySheetAt = 0;
  XlsBook read(testing::xlsFile(single));
  EXPECT_EQ(read.book.Worksheets("一").Range("A1").Value(), Value(1.0));
}

// Globals that lack their EOF end where the first sheet begins.
TEST(XlsRecords, ReadsSheetsAfterGlobalsWithoutTheirEnd) {
  BiffBook book;
  book.sheets = {{unicodeString(u"一", true), testing::numberCell(0, 0, 1)},
                 {unicodeString(u"二", true), testing::numberCell(0, 0, 2)}};
  std::string stream = book.stream();
  stream.erase(stream.find(record(0x000A, "")), 4);  // the first EOF is the globals'
  XlsBook read(testing::compoundFile("Workbook", stream));
  ASSERT_EQ(read.book.Worksheets().Count(), 2);
  EXPECT_EQ(read.book.Worksheets("一").Range("A1").Value(), Value(1.0));
  EXPECT_EQ(read.book.Worksheets("二").Range("A1").Value(), Value(2.0));
}

TEST(XlsRecords, ReadsTheWorkbookStreamByEitherNameAndVersion) {
  struct Case {
    const char* what;
    bool biff8;
    std::string_view streamName;
    std::uint16_t version;  // 0: as the format has it
  };
  for (const Case& c : std::vector<Case>{{"an Excel 97 stream named Workbook", true, "Workbook", 0},
                                         {"an Excel 97 stream named Book", true, "Book", 0},
                                         {"a stream of no version named Workbook", true, "Workbook", 0x0001},
                                         {"an Excel 95 stream named Book", false, "Book", 0},
                                         {"a stream of no version named Book", false, "Book", 0x0001}}) {
    SCOPED_TRACE(c.what);
    BiffBook book;
    book.biff8 = c.biff8;
    book.codePage = c.biff8 ? 1200 : 936;
    const std::string name = c.biff8 ? unicodeString(u"成绩", true) : testing::byteString("\xB3\xC9\xBC\xA8", true);
    const std::string text = c.biff8 ? unicodeString(u"及格") : testing::byteString("\xBC\xB0\xB8\xF1");
    book.sheets = {{name, record(0x0204, cellAt(0, 0) + text)}};
    std::string stream = book.stream();
    if (c.version != 0) stream.replace(4, 2, le16(c.version));
    XlsBook read(testing::compoundFile(c.streamName, stream));
    EXPECT_EQ(read.book.Worksheets(1).Name(), "成绩");
    EXPECT_EQ(read.book.Worksheets(1).Range("A1").Value(), Value("及格"));
  }
}

TEST(XlsRecords, SaysWhenTheWorkbookCountsDaysFrom1904) {
  BiffBook book = oneSheet(testing::numberCell(0, 0, 1));
  book.globals = record(0x0022, le16(1));
  XlsBook read(testing::xlsFile(book));
  ASSERT_EQ(read.notes.size(), 1U);
  EXPECT_NE(read.notes[0].find("1904 日期系统"), std::string::npos) << read.notes[0];
  EXPECT_EQ(read.book.Worksheets(1).Range("A1").Value(), Value(1.0));
}

TEST(XlsRecords, RefusesDamagedRecords) {
  const std::string cell = testing::numberCell(0, 0, 1);
  const auto withGlobals = [&cell](std::string globals) {
    BiffBook book = oneSheet(cell);
    book.globals = std::move(globals);
    return testing::xlsFile(book);
  };
  const std::string good = oneSheet(cell).stream();
  const std::size_t sheetEof = good.size() - 4;
  struct Case {
    const char* what;
    std::string bytes;
    const char* expectedWords;
  };
  const std::vector<Case> cases = {
      {"a sheet without its end", testing::compoundFile("Workbook", good.substr(0, sheetEof)), "数据不完整"},
      {"globals without their end",
       testing::compoundFile("Workbook", BiffBook().bof(0x0005) + record(0x0042, le16(1200))), "数据不完整"},
      {"a record cut short by the end of the stream",
       testing::compoundFile("Workbook", good.substr(0, sheetEof) + std::string("\x03\x02\x0E\x00\x00", 5)),
       "数据不完整"},
      {"a cell of a shared string there is none of", testing::xlsFile(oneSheet(testing::labelSstCell(0, 0, 0))),
       "文字找不到"},
      {"a NUMBER record too short for its number", testing::xlsFile(oneSheet(record(0x0203, cellAt(0, 0) + "1234"))),
       "已损坏"},
      {"a LABEL whose text runs past its record",
       testing::xlsFile(oneSheet(record(0x0204, cellAt(0, 0) + le16(9) + std::string("\x00", 1) + "abc"))), "长度不对"},
      {"a shared string cut short",
       withGlobals(record(kSst, le32(1) + le32(1) + le16(5) + std::string("\x00", 1) + "ab")), "长度不对"},
      {"a UTF-16 character split between records",
       withGlobals(record(kSst, le32(1) + le32(1) + le16(2) + std::string("\x01", 1) + "\x2D\x4E\x87") +
                   continueRecord(std::string("\x01", 1) + "\x65\x00")),
       "截断"},
      {"a text longer than a cell can hold",
       testing::xlsFile(
           oneSheet(record(0x0204, cellAt(0, 0) + le16(40000) + std::string("\x00", 1) + std::string(8000, 'a')))),
       "文字太长"},
      {"an Excel 4 file in a compound file", testing::compoundFile("Workbook", record(0x0409, le16(0) + le16(0x10))),
       "Excel 4.0 或更早"},
      {"a stream that starts with a sheet, not the workbook",
       testing::compoundFile("Workbook", BiffBook().bof(0x0010) + record(0x000A, "")), "开头不是工作簿"},
      {"a sheet list pointing nowhere and no sheets after the globals",
       testing::compoundFile("Workbook", good.substr(0, good.find(BiffBook().bof(0x0010)))), "找不到"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string message = testing::xlsRefusal(c.bytes);
    EXPECT_NE(message.find("“成绩.xls”"), std::string::npos) << message;
    EXPECT_NE(message.find(c.expectedWords), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace tallowin::files
