// A workbook of the 1904 date system read and written back: its dates
// compute in its system, and it stays in it.
#include <gtest/gtest.h>

#include <string>

#include "files/sources/SourceReader.h"
#include "files/xlsx/Xlsx.h"
#include "host/Application.h"
#include "xlsx_test_support.h"

namespace tallowin::files {
namespace {

using host::Variant;

// A1 a date (2024-09-01 in the 1904 system), B1 its year, C1 written as
// text, D1 an ISO date cell.
std::string book1904() {
  testing::HandMadeBook book;
  book.workbook = testing::workbookXml({"日期"}, "");
  book.workbook.insert(book.workbook.find("<sheets>"), R"(<workbookPr date1904="1"/>)");
  book.sheets = {
      testing::worksheetXml(R"(<row r="1"><c r="A1"><v>44074</v></c><c r="B1"><f>YEAR(A1)</f><v>2024</v></c>)"
                            R"(<c r="C1" t="str"><f>TEXT(A1,"yyyy-mm-dd")</f><v>2024-09-01</v></c>)"
                            R"(<c r="D1" t="d"><v>2024-09-01</v></c></row>)")};
  return testing::packageOf(book);
}

using DateSystemFiles = testing::ReadsXlsx;

TEST_F(DateSystemFiles, DatesComputeInTheFilesSystemAndItIsWrittenBack) {
  host::Workbook& book = read(book1904(), "旧表.xlsx");
  host::Worksheet& sheet = book.Worksheets("日期");
  EXPECT_EQ(sheet.Range("B1").Value(), Variant(2024.0));
  EXPECT_EQ(sheet.Range("C1").Value(), Variant("2024-09-01"));
  EXPECT_EQ(sheet.Range("D1").Value(), Variant(44074.0));
  EXPECT_TRUE(report.notes.empty()) << report.notes.front();

  const std::string saved = writeXlsx(book);
  EXPECT_NE(testing::partOf(saved, "xl/workbook.xml").find(R"(<workbookPr date1904="1"/>)"), std::string::npos);
  host::Worksheet& again = read(saved, "又一次.xlsx").Worksheets("日期");
  EXPECT_EQ(again.Range("B1").Value(), Variant(2024.0));
  EXPECT_EQ(again.Range("C1").Value(), Variant("2024-09-01"));
}

TEST_F(DateSystemFiles, AWorkbookOfThe1900SystemSaysNothingOfIt) {
  testing::HandMadeBook made;
  made.workbook = testing::workbookXml({"日期"});
  made.sheets = {testing::worksheetXml(R"(<row r="1"><c r="B1"><f>YEAR(0)</f><v>1900</v></c></row>)")};
  host::Workbook& book = read(testing::packageOf(made), "新表.xlsx");
  EXPECT_EQ(book.Worksheets("日期").Range("B1").Value(), Variant(1900.0));
  const std::string saved = writeXlsx(book);
  EXPECT_EQ(testing::partOf(saved, "xl/workbook.xml").find("date1904"), std::string::npos);
}

// Marks imported from such a workbook are taken as their serials: the
// import says so.
TEST_F(DateSystemFiles, AnImportFromOneIsToldTheDatesDiffer) {
  host::Workbook& source = app.Workbooks().Add("来源.xlsx");
  const SourceReport imported = readSource(book1904(), "来源.xlsx", source);
  ASSERT_EQ(imported.notes.size(), 1u);
  EXPECT_NE(imported.notes[0].find("1904 日期系统"), std::string::npos) << imported.notes[0];
}

}  // namespace
}  // namespace tallowin::files
