// The .xls reader over files LibreOffice wrote (tests/fixtures/sources/),
// and over those files damaged.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ErrorCode.h"
#include "engine/Value.h"
#include "files/sources/BiffRecords.h"
#include "files/sources/BiffSheets.h"
#include "files/sources/CompoundFile.h"
#include "host/Application.h"
#include "sources_test_support.h"
#include "xls_test_support.h"

namespace tallowin::files {
namespace {

using engine::ErrorCode;
using engine::Value;
using testing::ExpectedCell;
using testing::XlsBook;

std::string fixture(std::string_view name) { return testing::readFile(testing::fixturePath(name)); }

// marks.xls: what LibreOffice saved from marks.fods; cells.xls from cells.fods.
std::string marks() { return fixture("marks.xls"); }
std::string cells() { return fixture("cells.xls"); }

TEST(XlsReader, ReadsTheFileLibreOfficeSaved) {
  XlsBook read(marks());
  ASSERT_EQ(read.book.Worksheets().Count(), 2);
  host::Worksheet& sheet = read.book.Worksheets(1);
  EXPECT_EQ(sheet.Name(), "成绩");
  testing::expectCells(sheet, {{"A1", Value("姓名")},
                               {"A2", Value("张三")},
                               {"B2", Value(95.5)},
                               {"C2", Value(88.0)},
                               {"D2", Value(183.5)},  // formulas as their last results
                               {"E2", Value("第一行\n第二行")},
                               {"A3", Value("李四 ")},
                               {"D3", Value(179.0)},
                               {"B4", Value("缺考")},
                               {"C4", Value(100.0)},
                               {"D4", Value(100.0)},
                               {"E4", Value(1.0)},      // LibreOffice saves TRUE typed in a cell as 1 shown as TRUE
                               {"B6", Value(45352.0)},  // 2024-03-01
                               {"C6", Value(0.755)},
                               {"A7", Value("合并")},
                               {"B7", Value()},
                               {"C7", Value("优")},
                               {"E7", Value("优")}});
  EXPECT_EQ(read.book.Worksheets(2).Name(), "Sheet2");
  EXPECT_EQ(read.book.Worksheets(2).UsedRange().Address(), "$C$5");
  EXPECT_EQ(read.book.Worksheets(2).Range("C5").Value(), Value(42.0));
  EXPECT_TRUE(read.notes.empty());
}

// cells.xls, as LibreOffice shows it after opening it (a .csv it exports).
TEST(XlsReader, ReadsEveryKindOfCellLibreOfficeWrites) {
  XlsBook read(cells());
  testing::expectCells(read.book.Worksheets("成绩"),
                       {
                           {"A1", Value("姓名")},
                           {"B2", Value(95.5)},                  // RK numbers, a hundredth of an integer
                           {"C2", Value(88.0)},                  // an integer
                           {"D2", Value(-3.25)},                 // a negative one
                           {"E2", Value("优秀学生，继续努力")},  // rich text: bold and coloured runs
                           {"E3", Value("English & 中文")},
                           {"B4", Value(183.5)},            // =B2+C2
                           {"C4", Value("张三同学")},       // =A2&"同学", its text in a STRING record
                           {"D4", Value(true)},             // =B2>60
                           {"E4", Value(ErrorCode::Div0)},  // =1/0
                           {"F4", Value()},                 // ="": an empty text stores no cell
                           {"G4", Value(ErrorCode::NA)},    // =NA()
                           {"H4", Value(false)},            // =B2<60
                           {"B5", Value(1.0)},              // TRUE and FALSE typed in: LibreOffice saves 1 and 0
                           {"C5", Value(0.0)},
                           {"D5", Value(1234567.891)},  // NUMBER records
                           {"E5", Value(0.01)},
                           {"F5", Value(1e300)},
                           {"G5", Value("0123")},              // a text of digits stays text
                           {"B6", Value(45536.0)},             // 2024-09-01
                           {"C6", Value(45352.0 + 8.5 / 24)},  // 2024-03-01 08:30, the time of day kept
                           {"D6", Value(0.5)},                 // 12:00:00
                           {"E6", Value(12345.6789)},          // a number with a date and time format
                           {"B7", Value(1.0)},                 // a run of numbers in one MULRK record
                           {"C7", Value(2.0)},
                           {"D7", Value(3.0)},
                           {"E7", Value(4.5)},
                           {"F7", Value(100000000.0)},
                       });
  testing::expectCells(read.book.Worksheets("第二页"), {{"A1", Value("学号")}, {"B1", Value(20240001.0)}});
  EXPECT_TRUE(read.notes.empty());
}

TEST(XlsReader, ReadsEveryWorksheetInTheOrderOfTheTabs) {
  XlsBook read(cells());
  std::vector<std::string> names;
  for (int i = 1; i <= read.book.Worksheets().Count(); ++i) names.push_back(read.book.Worksheets(i).Name());
  // A hidden sheet and an empty one are sheets of the file too.
  EXPECT_EQ(names, (std::vector<std::string>{"成绩", "第二页", "隐藏", "空白"}));
  EXPECT_EQ(read.book.Worksheets("隐藏").Range("A1").Value(), Value("看不见"));
  EXPECT_FALSE(read.book.Worksheets("空白").engine().usedArea());
}

TEST(BiffSheets, ListsTheSheetsAndSharedStringsOfTheGlobals) {
  const std::string bytes = cells();
  const auto stream = CompoundFile::open(bytes)->stream("Workbook");
  ASSERT_TRUE(stream);
  const biff::BiffWorkbook book = biff::readBiffWorkbook(*stream, "Workbook");
  EXPECT_TRUE(book.biff8);
  EXPECT_FALSE(book.encrypted);
  EXPECT_FALSE(book.date1904);
  ASSERT_EQ(book.sheets.size(), 4U);
  for (const biff::BiffSheet& sheet : book.sheets) {
    EXPECT_EQ(sheet.kind, biff::SheetKind::Worksheet) << sheet.name;
    EXPECT_EQ(biff::recordTypeAt(*stream, sheet.start), biff::kBof) << sheet.name;
  }
  EXPECT_EQ(book.sheets[1].name, "第二页");
  ASSERT_EQ(book.sharedStrings.size(), 16U);
  EXPECT_EQ(book.sharedStrings[0], "姓名");
  EXPECT_EQ(book.sharedStrings[6], "优秀学生，继续努力");
}

// password.xls: cells.fods saved by LibreOffice with the password 秘密.
TEST(XlsReader, NamesAFileProtectedByAPasswordAsSuch) {
  testing::BiffBook filePass;
  filePass.globals = testing::record(0x002F, std::string(54, '\x01'));
  filePass.sheets = {{testing::unicodeString(u"成绩", true), testing::numberCell(0, 0, 1)}};
  for (const std::string& bytes : {fixture("password.xls"), testing::xlsFile(filePass)}) {
    const std::string message = testing::xlsRefusal(bytes);
    EXPECT_NE(message.find("“成绩.xls”"), std::string::npos) << message;
    EXPECT_NE(message.find("设置了打开密码"), std::string::npos) << message;
    EXPECT_EQ(message.find("损坏"), std::string::npos) << message;
  }
}

TEST(CompoundFile, RefusesWhatIsNoneOrDamaged) {
  const std::string bytes = marks();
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

// Some programs leave the last sector short of its 512 bytes; the file
// reads as if padded. (Here the bytes cut are zeros of padding.)
TEST(CompoundFile, ReadsAFileWhoseLastSectorIsCutShort) {
  const std::string bytes = marks();
  const std::string cut = bytes.substr(0, bytes.size() - 8);
  ASSERT_EQ(bytes.substr(cut.size()), std::string(8, '\0'));
  XlsBook read(cut);
  EXPECT_EQ(read.book.Worksheets(1).Range("D2").Value(), Value(183.5));
}

// The byte offset of the directory entry named `name` (UTF-16 in the first
// 64 bytes of a 128-byte entry) in the directory the header points at, of a
// file with 512-byte sectors whose directory is one sector.
std::size_t directoryEntry(const std::string& bytes, std::u16string_view name) {
  std::string raw;
  for (const char16_t unit : name) raw += testing::le16(unit);
  raw += std::string(2, '\0');
  const std::size_t directory = (biff::u32(bytes, 0x30) + 1U) * 512U;
  for (std::size_t at = directory; at + 128 <= bytes.size() && at < directory + 512; at += 128)
    if (bytes.compare(at, raw.size(), raw) == 0) return at;
  throw std::logic_error("no such directory entry");
}

TEST(CompoundFile, FindsOnlyTheStreamsOfTheRootStorage) {
  std::string bytes = marks();
  ASSERT_TRUE(CompoundFile::open(bytes)->stream("Workbook"));
  // The root's tree of children made to start at CompObj, whose own
  // subtree holds Ole but not Workbook: Workbook is then where a stream of
  // a storage nested in the file is (an embedded object's own "Workbook").
  const std::size_t root = directoryEntry(bytes, u"Root Entry");
  const std::size_t compObj = directoryEntry(bytes, u"\001CompObj");
  const std::size_t workbook = directoryEntry(bytes, u"Workbook");
  ASSERT_EQ(biff::u32(bytes, compObj + 0x48), 0xFFFFFFFFU);  // nothing to its right
  ASSERT_NE(biff::u32(bytes, compObj + 0x44), (workbook - root) / 128);
  bytes.replace(root + 0x4C, 4, testing::le32((compObj - root) / 128));
  const auto container = CompoundFile::open(bytes);
  ASSERT_TRUE(container);
  EXPECT_FALSE(container->hasStream("Workbook"));
  EXPECT_TRUE(container->hasStream("\001CompObj"));
  EXPECT_TRUE(container->hasStream("\001Ole"));
}

// The fixture with the directory entry named `from` renamed `to`.
std::string renamedStream(std::string bytes, std::u16string_view from, std::u16string_view to) {
  const std::size_t at = directoryEntry(bytes, from);
  if (to.size() > 31) throw std::logic_error("name too long");
  std::string name;
  for (const char16_t unit : to) name += testing::le16(unit);
  bytes.replace(at, 64, name + std::string(64 - name.size(), '\0'));
  bytes.replace(at + 0x40, 2, testing::le16(name.size() + 2));
  return bytes;
}

std::string replacedOnce(std::string bytes, std::string_view from, std::string_view to) {
  const std::size_t at = bytes.find(from);
  if (at == std::string::npos || from.size() != to.size()) throw std::logic_error("nothing to replace");
  bytes.replace(at, from.size(), to);
  return bytes;
}

// The LEFTMARGIN record of the first sheet of marks.xls: its header and
// its double 0.7875 (inches).
constexpr std::string_view kLeftMargin("\x26\x00\x08\x00\x33\x33\x33\x33\x33\x33\xE9\x3F", 12);

TEST(XlsReader, RefusesDamagedFilesAndFilesOfOtherKinds) {
  const std::string good = marks();
  const std::size_t margin = good.find(kLeftMargin);
  ASSERT_NE(margin, std::string::npos);
  const auto withByte = [&good](std::size_t at, char byte) {
    std::string bytes = good;
    bytes[at] = byte;
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
    const char* expectedWords;
  };
  const std::vector<Case> cases = {
      {"a truncated file", good.substr(0, 1024), "不是完整的"},
      {"a file cut inside its workbook stream", good.substr(0, 3000), "已损坏"},
      {"a compound file without a workbook (a Word document)", renamedStream(good, u"Workbook", u"WordDocument"),
       "不是 Excel 工作簿"},
      {"an encrypted Office file", renamedStream(good, u"Workbook", u"EncryptedPackage"), "密码"},
      {"a damaged first record",
       replacedOnce(good, std::string("\x09\x08\x10\x00\x00\x06\x05\x00", 8), std::string(8, '\x7F')), "已损坏"},
      {"a page-margin record whose length runs past the end of the stream", withByte(margin + 3, '\x7F'), "数据不完整"},
      {"a page-margin record whose length makes the records after it garbage", withByte(margin + 2, '\x09'), "已损坏"},
      {"a page-margin record turned into a shared-strings cell", withByte(margin, '\xFD'), "已损坏"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string message = testing::xlsRefusal(c.bytes);
    EXPECT_NE(message.find("“成绩.xls”"), std::string::npos) << message;
    EXPECT_NE(message.find(c.expectedWords), std::string::npos) << message;
  }
}

// One byte of a page-margin record set to each of a few values: the file is
// read or refused with a message, never anything else, and a value the
// reader need not look at changes nothing.
TEST(XlsReader, ReadsOrRefusesAFileWithAPageMarginRecordChanged) {
  const std::string good = marks();
  const std::size_t margin = good.find(kLeftMargin);
  ASSERT_NE(margin, std::string::npos);
  for (std::size_t at = margin; at < margin + kLeftMargin.size(); ++at) {
    for (const int byte : {0x00, 0x01, 0x3C, 0x7F, 0x80, 0xFF}) {
      SCOPED_TRACE("byte " + std::to_string(at - margin) + " set to " + std::to_string(byte));
      std::string bytes = good;
      bytes[at] = static_cast<char>(byte);
      try {
        XlsBook read(bytes);
        if (at >= margin + 4) {
          EXPECT_EQ(read.book.Worksheets(1).Range("D2").Value(), Value(183.5));
        }
      } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("“成绩.xls”"), std::string::npos) << error.what();
      }
    }
  }
}

// A DIMENSIONS record tells the size of a sheet's data; LibreOffice does
// not trust it, and neither do we: the cells are what the sheet holds.
TEST(XlsReader, PassesOverADimensionsRecordLargerThanASheetCanBe) {
  const std::string bytes = replacedOnce(marks(), std::string("\x00\x02\x0E\x00\x00\x00\x00\x00\x07\x00\x00\x00", 12),
                                         std::string("\x00\x02\x0E\x00\x00\x00\x00\x00\x00\x00\x02\x00", 12));
  XlsBook read(bytes);
  EXPECT_EQ(read.book.Worksheets(1).Range("D4").Value(), Value(100.0));
  EXPECT_EQ(read.book.Worksheets(1).UsedRange().Address(), "$A$1:$E$7");
}

}  // namespace
}  // namespace tallowin::files
