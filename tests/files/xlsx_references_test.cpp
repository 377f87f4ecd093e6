// References of other programs' workbooks read and written back: names
// that belong to one sheet, references spanning sheets, and circular
// references.
#include <gtest/gtest.h>

#include <string>

#include "files/xlsx/Xlsx.h"
#include "host/Application.h"
#include "xlsx_test_support.h"

namespace tallowin::files {
namespace {

using host::Variant;
using testing::HandMadeBook;

// 一班 has its own 及格线 (65, its A1); the workbook's is 二班's A1 (5).
// Each sheet uses the name; 汇总 counts and sums across the class sheets.
std::string handMade() {
  HandMadeBook book;
  book.workbook = testing::workbookXml(
      {"一班", "二班", "汇总"}, R"(<definedNames><definedName name="及格线" localSheetId="0">一班!$A$1</definedName>)"
                                R"(<definedName name="及格线">二班!$A$1</definedName></definedNames>)");
  book.sheets = {
      testing::worksheetXml(R"(<row r="1"><c r="A1"><v>65</v></c><c r="B1"><f>及格线</f><v>65</v></c></row>)"),
      testing::worksheetXml(R"(<row r="1"><c r="A1"><v>5</v></c><c r="B1"><f>及格线</f><v>5</v></c></row>)"),
      testing::worksheetXml(
          R"(<row r="1"><c r="A1"><f>COUNTA(一班:二班!A1:B1)</f><v>4</v></c>)"
          R"(<c r="B1"><f>SUM('一班:二班'!A1)</f><v>70</v></c><c r="C1"><f>一班!及格线+1</f><v>66</v></c></row>)"),
  };
  return testing::packageOf(book);
}

using ForeignReferences = testing::ReadsXlsx;

TEST_F(ForeignReferences, SheetNamesAndSpansComputeAsTheFileStoredThem) {
  host::Workbook& book = read(handMade(), "办公室.xlsx");
  EXPECT_EQ(book.Worksheets("一班").Range("B1").Value(), Variant(65.0));
  EXPECT_EQ(book.Worksheets("二班").Range("B1").Value(), Variant(5.0));
  host::Worksheet& summary = book.Worksheets("汇总");
  EXPECT_EQ(summary.Range("A1").Value(), Variant(4.0));
  EXPECT_EQ(summary.Range("B1").Value(), Variant(70.0));
  EXPECT_EQ(summary.Range("C1").Value(), Variant(66.0));
  EXPECT_EQ(summary.Range("A1").Formula(), "=COUNTA(一班:二班!A1:B1)");
  EXPECT_TRUE(report.empty()) << (report.notes.empty() ? report.unsupported.front() : report.notes.front());
}

TEST_F(ForeignReferences, AreWrittenBackAsTheyCame) {
  const std::string saved = writeXlsx(read(handMade(), "办公室.xlsx"));
  const std::string workbook = testing::partOf(saved, "xl/workbook.xml");
  EXPECT_NE(workbook.find(R"(<definedName name="及格线" localSheetId="0">一班!$A$1</definedName>)"), std::string::npos)
      << workbook;
  EXPECT_NE(workbook.find(R"(<definedName name="及格线">二班!$A$1</definedName>)"), std::string::npos) << workbook;
  const std::string summary = testing::partOf(saved, "xl/worksheets/sheet3.xml");
  for (const char* written : {"<f>COUNTA(一班:二班!A1:B1)</f>", "<f>SUM(一班:二班!A1)</f>", "<f>一班!及格线+1</f>"})
    EXPECT_NE(summary.find(written), std::string::npos) << written << "\n" << summary;

  host::Workbook& again = read(saved, "又一次.xlsx");
  EXPECT_EQ(again.Worksheets("一班").Range("B1").Value(), Variant(65.0));
  EXPECT_EQ(again.Worksheets("二班").Range("B1").Value(), Variant(5.0));
  EXPECT_EQ(again.Worksheets("汇总").Range("B1").Value(), Variant(70.0));
}

// A1 and B1 read each other, C1 reads them, D1 reads itself without a
// stored value; 汇总!A1 and 成绩!E1 read each other across sheets.
std::string withCycles() {
  HandMadeBook book;
  book.workbook = testing::workbookXml({"成绩", "汇总"});
  book.sheets = {
      testing::worksheetXml(R"(<row r="1"><c r="A1"><f>B1+1</f><v>5</v></c><c r="B1"><f>A1+1</f><v>6</v></c>)"
                            R"(<c r="C1"><f>A1*2</f><v>10</v></c><c r="D1"><f>D1+1</f></c>)"
                            R"(<c r="E1"><f>汇总!A1</f><v>7</v></c></row>)"),
      testing::worksheetXml(R"(<row r="1"><c r="A1"><f>成绩!E1</f><v>7</v></c></row>)"),
  };
  return testing::packageOf(book);
}

TEST_F(ForeignReferences, CircularReferencesShowWhatTheFileStoredAndAreReportedOnce) {
  host::Workbook& book = read(withCycles(), "循环.xlsx");
  host::Worksheet& sheet = book.Worksheets("成绩");
  EXPECT_EQ(sheet.Range("A1").Value(), Variant(5.0));
  EXPECT_EQ(sheet.Range("B1").Value(), Variant(6.0));
  EXPECT_EQ(sheet.Range("C1").Value(), Variant(10.0));
  EXPECT_EQ(sheet.Range("D1").Value(), Variant(engine::ErrorCode::Ref));  // nothing stored
  EXPECT_EQ(sheet.Range("E1").Value(), Variant(7.0));
  EXPECT_EQ(book.Worksheets("汇总").Range("A1").Value(), Variant(7.0));
  ASSERT_EQ(report.notes.size(), 1u);
  EXPECT_EQ(report.notes[0], "工作簿中有循环引用（工作表“成绩”的 A1 等 5 个单元格），这些单元格显示文件中保存的值");

  // Saved with those values, and read back the same.
  host::Worksheet& again = read(writeXlsx(book), "又一次.xlsx").Worksheets("成绩");
  EXPECT_EQ(again.Range("B1").Value(), Variant(6.0));
  EXPECT_EQ(again.Range("C1").Value(), Variant(10.0));
  // A cell the cycle reads is written: from then on it computes, and the
  // engine's answer for a cycle is #REF!.
  again.Range("A1").Formula("=B1+1");
  EXPECT_EQ(again.Range("B1").Value(), Variant(engine::ErrorCode::Ref));
}

}  // namespace
}  // namespace tallowin::files
