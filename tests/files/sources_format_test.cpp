#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "files/FileError.h"
#include "files/sources/SourceFormat.h"
#include "sources_test_support.h"

namespace tallowin::files {
namespace {

using testing::makeOds;
using testing::makeZip;

std::string xlsxLike() { return makeZip({{"[Content_Types].xml", "<Types/>"}, {"xl/workbook.xml", "<workbook/>"}}); }

TEST(SourceFormat, IsTakenFromTheContentNotTheName) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* fileName;
    SourceFormat format;
  };
  const std::vector<Case> cases = {
      {"an .xlsx package", xlsxLike(), "成绩.xlsx", SourceFormat::Xlsx},
      {"an .xlsx package named .xls", xlsxLike(), "成绩.xls", SourceFormat::Xlsx},
      {"an .xlsx package with its part names in capitals", makeZip({{"XL/Workbook.xml", "<workbook/>"}}), "成绩.xlsx",
       SourceFormat::Xlsx},
      {"an .xlsm package whose workbook part has another name",
       makeZip(
           {{"[Content_Types].xml", R"(<Types><Override PartName="/xl/book.xml" )"
                                    R"(ContentType="application/vnd.ms-excel.sheet.macroEnabled.main+xml"/></Types>)"},
            {"xl/book.xml", "<workbook/>"}}),
       "成绩.xlsm", SourceFormat::Xlsx},
      // The workbook reader finds Office Open XML parts without regard to case.
      {"the same with its content types named in small letters",
       makeZip(
           {{"[content_types].xml", R"(<Types><Override PartName="/xl/book.xml" )"
                                    R"(ContentType="application/vnd.ms-excel.sheet.macroEnabled.main+xml"/></Types>)"},
            {"xl/book.xml", "<workbook/>"}}),
       "成绩.xlsm", SourceFormat::Xlsx},
      {"an .ods package named .xlsx", makeOds(testing::odsContent("")), "成绩.xlsx", SourceFormat::Ods},
      {"an .xls workbook", testing::readFile(testing::fixturePath("marks.xls")), "成绩.xls", SourceFormat::Xls},
      {"an .xls workbook named .csv", testing::readFile(testing::fixturePath("marks.xls")), "成绩.csv",
       SourceFormat::Xls},
      {"text named .csv", "姓名,成绩\n", "成绩.csv", SourceFormat::Csv},
      {"text named .CSV", "姓名,成绩\n", "成绩.CSV", SourceFormat::Csv},
      {"text named .txt", "姓名\t成绩\n", "成绩.txt", SourceFormat::Csv},
      {"text that starts as a zip would, named .csv", "PK,1\n", "成绩.csv", SourceFormat::Csv},
  };
  for (const Case& c : cases) EXPECT_EQ(detectSourceFormat(c.bytes, c.fileName), c.format) << c.what;
}

TEST(SourceFormat, RefusesWhatIsNoWorkbook) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* fileName;
    const char* expectedWords;
  };
  const std::vector<Case> cases = {
      {"an empty file", "", "成绩.xlsx", "文件是空的"},
      {"text named .xls", "姓名,成绩\n", "成绩.xls", "不是能识别的工作簿"},
      {"a web page named .xls (as some web systems export)", "\xEF\xBB\xBF  <html><table></table></html>", "成绩.xls",
       "网页"},
      {"a Word document", makeZip({{"word/document.xml", "<document/>"}}), "成绩.docx", "Word"},
      {"an OpenDocument text", makeOds(testing::odsContent(""), "application/vnd.oasis.opendocument.text"), "成绩.ods",
       "文字或演示文稿"},
      {"a zip of other files", makeZip({{"readme.txt", "hello"}}), "成绩.zip", "压缩包"},
      // OpenDocument names its parts exactly: these are no spreadsheet's.
      {"an OpenDocument spreadsheet's parts named in capitals",
       makeZip({{"MIMETYPE", std::string(testing::kOdsMimetype), true}, {"CONTENT.XML", testing::odsContent("")}}),
       "成绩.ods", "压缩包"},
      {"a zip of more entries than a workbook may hold",
       [] {
         std::vector<testing::ZipPart> parts;
         for (int i = 0; i <= 10'000; ++i) parts.push_back({std::to_string(i) + ".txt", "", true});
         return makeZip(parts);
       }(),
       "成绩.xlsx", "部件超过 10000 个"},
      {"a truncated zip", std::string("PK\x03\x04\x14\x00\x00\x00", 8), "成绩.xlsx", "zip"},
      {"a picture", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "成绩.png", "不是能识别的工作簿"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      detectSourceFormat(c.bytes, c.fileName);
      ADD_FAILURE() << "no FileError";
    } catch (const FileError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(std::string("“") + c.fileName + "”"), std::string::npos) << message;
      EXPECT_NE(message.find(c.expectedWords), std::string::npos) << message;
    }
  }
}

// Serial numbers as the spreadsheet's DATE and TIME give them.
}  // namespace
}  // namespace tallowin::files
