#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Value.h"
#include "files/FileError.h"
#include "files/sources/BiffSheets.h"
#include "files/sources/CompoundFile.h"
#include "files/sources/XlsReader.h"
#include "host/Application.h"
#include "sources_test_support.h"

namespace tallowin::files {
namespace {

using engine::Value;

// marks.xls: what LibreOffice saved from tests/fixtures/sources/marks.fods.
std::string fixture() { return testing::readFile(testing::fixturePath("marks.xls")); }

std::vector<std::string> readFixture(host::Workbook& book, const std::string& bytes, testing::TempFolder& folder) {
  const std::string path = folder.file("成绩.xls");
  testing::writeFile(path, bytes);
  return readXls(path, bytes, book, "成绩.xls");
}

TEST(XlsReader, ReadsTheFileLibreOfficeSaved) {
  testing::TempFolder folder;
  host::Application app;
  host::Workbook& book = app.Workbooks().Add("source");
  const std::vector<std::string> notes = readFixture(book, fixture(), folder);

  ASSERT_EQ(book.Worksheets().Count(), 2);
  host::Worksheet& marks = book.Worksheets(1);
  EXPECT_EQ(marks.Name(), "成绩");
  struct Cell {
    const char* address;
    Value value;
  };
  for (const Cell& cell : std::vector<Cell>{{"A1", Value("姓名")},
                                            {"A2", Value("张三")},
                                            {"B2", Value(95.5)},
                                            {"C2", Value(88.0)},
                                            {"D2", Value()},  // a formula: freexl cannot read it
                                            {"E2", Value("第一行\n第二行")},
                                            {"A3", Value("李四 ")},
                                            {"D3", Value()},
                                            {"B4", Value("缺考")},
                                            {"C4", Value(100.0)},
                                            {"B6", Value(45352.0)},  // 2024-03-01
                                            {"C6", Value(0.755)},
                                            {"A7", Value("合并")},
                                            {"B7", Value()},
                                            {"C7", Value("优")},
                                            {"E7", Value("优")}}) {
    const Value got = marks.Range(cell.address).Value();
    EXPECT_EQ(got.kind(), cell.value.kind()) << cell.address << ": " << engine::describe(got);
    EXPECT_EQ(got, cell.value) << cell.address << ": " << engine::describe(got);
  }
  EXPECT_EQ(book.Worksheets(2).Name(), "Sheet2");
  EXPECT_EQ(book.Worksheets(2).UsedRange().Address(), "$C$5");
  EXPECT_EQ(book.Worksheets(2).Range("C5").Value(), Value(42.0));

  // The formula cells that came back empty are named in one note for the sheet.
  ASSERT_EQ(notes.size(), 1U);
  EXPECT_NE(notes[0].find("工作表“成绩”中有 3 个公式单元格（D2、D3、D4）"), std::string::npos) << notes[0];
  EXPECT_NE(notes[0].find("另存为 .xlsx"), std::string::npos) << notes[0];
}

TEST(BiffSheets, FindsTheFormulaCellsAndDimensionsOfEachSheet) {
  const std::string bytes = fixture();
  const auto container = CompoundFile::open(bytes);
  ASSERT_TRUE(container);
  ASSERT_TRUE(container->hasStream("workbook"));  // names compare without case
  const auto stream = container->stream("Workbook");
  ASSERT_TRUE(stream);
  const std::vector<BiffSheet> sheets = scanBiffSheets(*stream);
  ASSERT_EQ(sheets.size(), 2U);
  EXPECT_EQ(sheets[0].name, "成绩");
  EXPECT_TRUE(sheets[0].isWorksheet);
  EXPECT_EQ(sheets[0].formulaCells, 3);
  EXPECT_EQ(sheets[0].firstFormulaCells, (std::vector<engine::CellPos>{{2, 4}, {3, 4}, {4, 4}}));
  EXPECT_EQ(sheets[0].declaredRows, 7);
  EXPECT_EQ(sheets[0].declaredCols, 5);
  EXPECT_EQ(sheets[1].name, "Sheet2");
  EXPECT_EQ(sheets[1].formulaCells, 0);
}

TEST(CompoundFile, RefusesWhatIsNoneOrDamaged) {
  const std::string bytes = fixture();
  EXPECT_FALSE(CompoundFile::open(""));
  EXPECT_FALSE(CompoundFile::open(bytes.substr(0, 511)));
  EXPECT_FALSE(CompoundFile::open(std::string(512, 'x')));
  // Cut inside its sectors: the tables' chains point past the end.
  EXPECT_FALSE(CompoundFile::open(bytes.substr(0, 1024)));
  // Whatever is cut, nothing is read outside the bytes.
  for (std::size_t size = 512; size < bytes.size(); size += 256) {
    if (const auto cut = CompoundFile::open(bytes.substr(0, size))) (void)cut->stream("Workbook");
  }
}

// The fixture with the directory entry named `from` renamed `to`.
std::string renamedStream(std::string bytes, std::u16string_view from, std::u16string_view to) {
  const auto utf16 = [](std::u16string_view name) {
    std::string raw;
    for (const char16_t unit : name) {
      raw += static_cast<char>(unit & 0xFFU);
      raw += static_cast<char>(unit >> 8U);
    }
    return raw;
  };
  const std::size_t at = bytes.find(utf16(from) + std::string(2, '\0'));
  if (at == std::string::npos || to.size() > 31) throw std::logic_error("no such directory entry");
  const std::string name = utf16(to);
  bytes.replace(at, 64, name + std::string(64 - name.size(), '\0'));
  const auto length = static_cast<std::uint16_t>(name.size() + 2);
  bytes[at + 0x40] = static_cast<char>(length & 0xFFU);
  bytes[at + 0x41] = static_cast<char>(length >> 8U);
  return bytes;
}

std::string replacedOnce(std::string bytes, std::string_view from, std::string_view to) {
  const std::size_t at = bytes.find(from);
  if (at == std::string::npos || from.size() != to.size()) throw std::logic_error("nothing to replace");
  bytes.replace(at, from.size(), to);
  return bytes;
}

TEST(XlsReader, RefusesDamagedFilesAndFilesOfOtherKinds) {
  const std::string good = fixture();
  struct Case {
    const char* what;
    std::string bytes;
    const char* expectedWords;
  };
  const std::vector<Case> cases = {
      {"a truncated file", good.substr(0, 1024), "不是完整的"},
      {"a compound file without a workbook (a Word document)", renamedStream(good, u"Workbook", u"WordDocument"),
       "不是 Excel 工作簿"},
      {"an encrypted Office file", renamedStream(good, u"Workbook", u"EncryptedPackage"), "密码"},
      {"a damaged first record",
       replacedOnce(good, std::string("\x09\x08\x10\x00\x00\x06\x05\x00", 8), std::string(8, '\x7F')), "已损坏"},
      {"a sheet that says it is larger than an .xls sheet can be",
       replacedOnce(good, std::string("\x00\x02\x0E\x00\x00\x00\x00\x00\x07\x00\x00\x00", 12),
                    std::string("\x00\x02\x0E\x00\x00\x00\x00\x00\x00\x00\x02\x00", 12)),
       "超出了 .xls 文件的范围"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempFolder folder;
    host::Application app;
    host::Workbook& book = app.Workbooks().Add("source");
    try {
      readFixture(book, c.bytes, folder);
      ADD_FAILURE() << "no FileError";
    } catch (const FileError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("“成绩.xls”"), std::string::npos) << message;
      EXPECT_NE(message.find(c.expectedWords), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace tallowin::files
