// The quick ways the package and the sheets are written and read give what
// the general ways give: numbers the same text as std::to_chars, parts the
// same bytes back, and a damaged part is still refused.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "files/FileError.h"
#include "files/xlsx/Package.h"
#include "files/xlsx/XmlReader.h"
#include "files/xlsx/XmlText.h"

namespace tallowin::files::xlsx {
namespace {

std::string toChars(double number) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  return std::string(buffer, result.ptr);
}

TEST(XlsxFastPaths, NumbersAreWrittenAsToCharsWritesThem) {
  std::vector<double> numbers = {0.0,     -0.0,      1,      -1,     87.5,    99.99,   0.05,  0.005,
                                 0.001,   0.0001,    100000, 120000, 99999,   -100000, 1e9,   999999999,
                                 123.456, 0.1 + 0.2, 1e20,   -3.25,  45536.5, 1e-300,  2.5e8, 1.0 / 3};
  // Marks with one and two decimals, as the score commands write them, and
  // their converted and standard scores.
  for (int tenths = -2000; tenths <= 20000; tenths += 7) {
    numbers.push_back(tenths / 10.0);
    numbers.push_back(tenths / 100.0);
    numbers.push_back(std::round(tenths * 0.6667) / 10);
  }
  for (const double number : numbers) {
    std::string written;
    appendNumber(written, number);
    EXPECT_EQ(written, toChars(number)) << toChars(number);
  }
}

double fromChars(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

TEST(XlsxFastPaths, NumbersAreReadAsFromCharsReadsThem) {
  std::vector<std::string> texts = {"87.5",
                                    "-3",
                                    "0",
                                    "-0",
                                    "5.",
                                    ".5",
                                    "0087.50",
                                    "99.99",
                                    "0.1",
                                    "0.3",
                                    "1e5",
                                    "1E-3",
                                    "123456789012345",
                                    "1234567890123456",
                                    "-12.125",
                                    "0.000001",
                                    "4503599627370497",
                                    "9007199254740993"};
  for (int tenths = -2000; tenths <= 20000; tenths += 7) texts.push_back(toChars(tenths / 100.0));
  for (const std::string& text : texts) {
    const auto read = parseXmlNumber(text);
    ASSERT_TRUE(read) << text;
    EXPECT_EQ(*read, fromChars(text)) << text;
    EXPECT_EQ(std::signbit(*read), std::signbit(fromChars(text))) << text;
  }
  for (const char* bad : {"-", ".", "1.2.3", "--5", "5-", "1,5"}) EXPECT_EQ(parseXmlNumber(bad), std::nullopt) << bad;
}

std::string packageOf(const std::vector<std::pair<std::string, std::string>>& parts, int level) {
  PackageWriter writer("班级.xlsx", level);
  for (const auto& [name, data] : parts) writer.add(name, data);
  return writer.finish();
}

TEST(XlsxFastPaths, PartsComeBackAsWrittenAtEveryLevel) {
  std::string sheet;
  for (int row = 1; row <= 3000; ++row) sheet += "<row r=\"" + std::to_string(row) + "\"><c><v>87.5</v></c></row>";
  const std::vector<std::pair<std::string, std::string>> parts = {
      {"xl/worksheets/sheet1.xml", sheet}, {"xl/empty.xml", ""}, {"xl/名字.xml", "<a>成绩</a>"}};
  for (const int level : {0, 1, 6, 9}) {
    const std::string file = packageOf(parts, level);
    PackageReader reader(file, "班级.xlsx", XlsxLimits{});
    for (const auto& [name, data] : parts) EXPECT_EQ(reader.read(name), data) << name << " at level " << level;
  }
}

// Parts put in front after others were added (the parts before the sheets
// are written after them) land where they were put, large ones deflated
// while the rest were added.
TEST(XlsxFastPaths, PartsInsertedInFrontComeFirstInTheZip) {
  std::string sheet;
  for (int row = 1; row <= 5000; ++row)
    sheet += "<row r=\"" + std::to_string(row) + "\"><c><v>" + std::to_string(row) + "</v></c></row>";
  PackageWriter writer("班级.xlsx", 1);
  writer.add("xl/worksheets/sheet2.xml", sheet + "2");
  writer.insert(0, "xl/worksheets/sheet1.xml", sheet + "1");
  writer.add("xl/tallowin/objects.xml", "<objects/>");
  writer.insert(0, "[Content_Types].xml", "<Types/>");
  writer.insert(1, "xl/workbook.xml", "<workbook/>");
  const std::string file = writer.finish();
  PackageReader reader(file, "班级.xlsx", XlsxLimits{});
  EXPECT_EQ(reader.partNames(),
            (std::vector<std::string>{"[Content_Types].xml", "xl/workbook.xml", "xl/worksheets/sheet1.xml",
                                      "xl/worksheets/sheet2.xml", "xl/tallowin/objects.xml"}));
  EXPECT_EQ(reader.read("xl/worksheets/sheet1.xml"), sheet + "1");
  EXPECT_EQ(reader.read("xl/worksheets/sheet2.xml"), sheet + "2");
  EXPECT_EQ(reader.read("xl/workbook.xml"), "<workbook/>");
}

// Changes a field of the first entry in its local header and in the central
// directory alike (the reader checks that the two agree).
void setField(std::string& file, std::size_t localOffset, std::size_t centralOffset, std::uint32_t value,
              std::size_t bytes = 4) {
  auto put = [&](std::size_t at) {
    for (std::size_t i = 0; i < bytes; ++i) file[at + i] = static_cast<char>((value >> (8 * i)) & 0xFFU);
  };
  put(file.find("PK\x03\x04") + localOffset);
  put(file.find("PK\x01\x02") + centralOffset);
}
void spoilChecksums(std::string& file) { setField(file, 14, 16, 0x12345678); }
void claimUnpackedSize(std::string& file, std::uint32_t size) { setField(file, 22, 24, size); }
void claimMethod(std::string& file, std::uint16_t method) { setField(file, 8, 10, method, 2); }

// What went wrong with the part, or "read" when it was read.
std::string problemReading(const std::string& file, std::string_view part) {
  try {
    PackageReader reader(file, "班级.xlsx", XlsxLimits{});
    reader.read(part);
  } catch (const FileError& error) {
    return error.what();
  }
  return "read";
}

// Stored parts are checked as deflated ones are: the bytes taken out of the
// zip must match the size and the checksum its entry gives.
TEST(XlsxFastPaths, APartWithAWrongChecksumIsRefusedStoredOrDeflated) {
  for (const int level : {0, 1}) {
    SCOPED_TRACE(level);
    std::string file = packageOf({{"xl/workbook.xml", std::string(5000, 'x')}}, level);
    spoilChecksums(file);
    EXPECT_NE(problemReading(file, "xl/workbook.xml").find("校验不符"), std::string::npos);
  }
}

TEST(XlsxFastPaths, AStoredPartClaimingAnotherSizeIsRefused) {
  for (const std::uint32_t claimed : {4999U, 5001U, 100'000U}) {
    SCOPED_TRACE(claimed);
    std::string file = packageOf({{"xl/workbook.xml", std::string(5000, 'x')}}, 0);
    claimUnpackedSize(file, claimed);
    EXPECT_NE(problemReading(file, "xl/workbook.xml").find("已损坏"), std::string::npos);
  }
}

// Store and deflate are what every spreadsheet program writes; a part
// packed any other way (bzip2 is method 12, LZMA 14) is refused by name.
TEST(XlsxFastPaths, APartPackedByAnotherMethodIsRefused) {
  for (const std::uint16_t method : {std::uint16_t{12}, std::uint16_t{14}}) {
    SCOPED_TRACE(method);
    std::string file = packageOf({{"xl/workbook.xml", std::string(5000, 'x')}}, 1);
    claimMethod(file, method);
    EXPECT_NE(problemReading(file, "xl/workbook.xml").find("压缩方式不明"), std::string::npos)
        << problemReading(file, "xl/workbook.xml");
  }
}

TEST(XlsxFastPaths, APartClaimingMoreThanDeflateCanUnpackIsRefused) {
  std::string file = packageOf({{"xl/workbook.xml", std::string(100, 'x')}}, 1);
  claimUnpackedSize(file, 100'000'000);
  PackageReader reader(file, "班级.xlsx", XlsxLimits{});
  try {
    reader.read("xl/workbook.xml");
    FAIL() << "a part claiming an impossible size was read";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find("大小不符"), std::string::npos) << error.what();
  }
}

TEST(XlsxFastPaths, APartLargerThanTheCapIsRefusedBeforeItIsUnpacked) {
  const std::string file = packageOf({{"xl/workbook.xml", std::string(100'000, 'x')}}, 1);
  XlsxLimits limits;
  limits.maxPartBytes = 50'000;
  PackageReader reader(file, "班级.xlsx", limits);
  try {
    reader.read("xl/workbook.xml");
    FAIL() << "a part over the cap was read";
  } catch (const FileError& error) {
    EXPECT_NE(std::string(error.what()).find("解压后超过"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace tallowin::files::xlsx
