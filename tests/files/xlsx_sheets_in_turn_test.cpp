// A workbook's sheets are read one after another: what the read reports
// comes in the order of the sheets, and it stops at the first faulty sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/FileError.h"
#include "files/xlsx/ReadLimits.h"
#include "files/xlsx/Report.h"
#include "files/xlsx/Xlsx.h"
#include "host/Application.h"
#include "xlsx_test_support.h"

namespace tallowin::files {
namespace {

using testing::HandMadeBook;

// `count` formulas the engine cannot read (a table reference), each in a
// row of its own with its last value, after `extra` elements of the sheet.
std::string sheetWithUnreadableFormulas(int count, std::string_view after = {}) {
  std::string rows;
  for (int r = 1; r <= count; ++r)
    rows += "<row r=\"" + std::to_string(r) + "\"><c r=\"B" + std::to_string(r) + "\"><f>SUM(Table1[分数])</f><v>" +
            std::to_string(r) + "</v></c></row>";
  return testing::worksheetXml(rows, after);
}

XlsxReport readBook(const HandMadeBook& made, const xlsx::XlsxLimits& limits = {}) {
  host::Application app;
  host::RunningApplication running(app);
  host::Workbook& book = app.Workbooks().Add("班级.xlsx");
  return xlsx::readXlsxWithin(testing::packageOf(made), book, "班级.xlsx", limits);
}

std::string faultOf(const HandMadeBook& made, const xlsx::XlsxLimits& limits = {}) {
  try {
    readBook(made, limits);
  } catch (const FileError& error) {
    return error.what();
  }
  return "<read without a complaint>";
}

TEST(XlsxSheetsInTurn, ReportInTheOrderOfTheSheets) {
  HandMadeBook made;
  made.workbook = testing::workbookXml({"甲", "乙", "丙"});
  made.sheets = {sheetWithUnreadableFormulas(4, "<mergeCells count=\"1\"><mergeCell ref=\"A1:B1\"/></mergeCells>"),
                 sheetWithUnreadableFormulas(5, "<autoFilter ref=\"A1:B5\"/>"),
                 sheetWithUnreadableFormulas(6, "<mergeCells count=\"1\"><mergeCell ref=\"A1:B1\"/></mergeCells>")};
  const XlsxReport report = readBook(made);

  // The unmodelled elements once per sheet, sheet by sheet.
  EXPECT_EQ(report.unsupported,
            (std::vector<std::string>{"工作表“甲”的合并单元格", "工作表“乙”的自动筛选", "工作表“丙”的合并单元格"}));
  // The first ten formulas named (four of 甲, five of 乙, one of 丙), then the count of all.
  std::vector<std::string> named;
  for (const auto& [sheet, rows] : std::vector<std::pair<std::string, int>>{{"甲", 4}, {"乙", 5}, {"丙", 1}})
    for (int r = 1; r <= rows; ++r) named.push_back("工作表“" + sheet + "”的 B" + std::to_string(r));
  ASSERT_EQ(report.notes.size(), named.size() + 1);
  for (std::size_t i = 0; i < named.size(); ++i)
    EXPECT_TRUE(report.notes[i].starts_with(named[i] + " 中的公式无法读取")) << report.notes[i];
  EXPECT_EQ(report.notes.back(), "共有 15 个公式无法读取，都保留了上次计算的值");
}

TEST(XlsxSheetsInTurn, StopAtTheFirstFaultySheet) {
  struct Case {
    const char* what;
    std::vector<std::string> sheets;
    const char* fault;  // a part of the message expected
  };
  const std::string good = testing::worksheetXml("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
  const std::string badNumber = testing::worksheetXml("<row r=\"1\"><c r=\"A1\"><v>八十</v></c></row>");
  const std::string badType = testing::worksheetXml("<row r=\"1\"><c r=\"A1\" t=\"q\"><v>1</v></c></row>");
  const std::string badXml = "<worksheet><sheetData><row></sheetData></worksheet>";
  const std::vector<Case> cases{
      {"the first of two faulty sheets", {good, badNumber, badType}, "工作表“乙”的单元格 A1 的数值“八十”无效"},
      {"a fault of the cells before one of the XML", {badType, badXml, good}, "工作表“甲”的单元格 A1 的类型“q”无效"},
      {"XML before a fault of the cells", {good, badXml, badNumber}, "sheet2.xml 的 XML 格式有误"},
      {"the last sheet", {good, good, badType}, "工作表“丙”的单元格 A1 的类型“q”无效"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HandMadeBook made;
    made.workbook = testing::workbookXml({"甲", "乙", "丙"});
    made.sheets = c.sheets;
    const std::string fault = faultOf(made);
    EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
  }
}

TEST(XlsxSheetsInTurn, CellsAreCountedOverAllSheets) {
  auto rowsOfTwoCells = [](int rows) {
    std::string data;
    for (int r = 1; r <= rows; ++r) data += "<row r=\"" + std::to_string(r) + "\"><c><v>1</v></c><c><v>2</v></c></row>";
    return testing::worksheetXml(data);
  };
  HandMadeBook made;
  made.workbook = testing::workbookXml({"甲", "乙"});
  made.sheets = {rowsOfTwoCells(50), rowsOfTwoCells(50)};  // 100 cells each
  xlsx::XlsxLimits limits;
  limits.maxCells = 150;
  EXPECT_NE(faultOf(made, limits).find("单元格超过 150 个"), std::string::npos);
  limits.maxCells = 200;
  EXPECT_NO_THROW(readBook(made, limits));
}

TEST(XlsxSheetsInTurn, ReportsAppendAsIfMadeInOne) {
  xlsx::Report first;
  first.unsupported("合并单元格");
  first.note("甲");
  for (int i = 1; i <= 8; ++i) first.unreadableFormula("甲", "A" + std::to_string(i), "原因");
  xlsx::Report second;
  second.unsupported("合并单元格");  // already reported by the first
  second.note("乙");
  for (int i = 1; i <= 4; ++i) second.unreadableFormula("乙", "B" + std::to_string(i), "原因");
  first.append(std::move(second));
  const XlsxReport report = first.finish();
  EXPECT_EQ(report.unsupported, std::vector<std::string>{"合并单元格"});
  ASSERT_EQ(report.notes.size(), 1 + 8 + 1 + 2 + 1);
  EXPECT_EQ(report.notes[9], "乙");
  EXPECT_TRUE(report.notes[10].starts_with("工作表“乙”的 B1 ")) << report.notes[10];
  EXPECT_TRUE(report.notes[11].starts_with("工作表“乙”的 B2 ")) << report.notes[11];
  EXPECT_EQ(report.notes.back(), "共有 12 个公式无法读取，都保留了上次计算的值");
}

}  // namespace
}  // namespace tallowin::files
