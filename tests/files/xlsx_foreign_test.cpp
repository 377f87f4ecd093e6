// Workbooks written by other programs, made by hand as XML text: what the
// reader takes from the ways others write the same things.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/Grid.h"
#include "engine/Sheet.h"
#include "files/FileError.h"
#include "files/xlsx/Xlsx.h"
#include "host/Application.h"
#include "host/PageSetup.h"
#include "support/host_errors.h"
#include "xlsx_test_support.h"

namespace tallowin::files {
namespace {

using namespace host;
using testing::HandMadeBook;

constexpr const char* kStyles = R"(<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
  <numFmts count="1"><numFmt numFmtId="170" formatCode="0.0_ "/></numFmts>
  <fonts count="2">
    <font><sz val="11"/><color theme="1"/><name val="Calibri"/></font>
    <font><b/><i val="0"/><sz val="16"/><name val="微软雅黑"/></font>
  </fonts>
  <fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>
  <borders count="2">
    <border><left/><right/><top/><bottom/><diagonal/></border>
    <border><left style="thin"><color indexed="64"/></left><right style="medium"><color rgb="FFFF0000"/></right>
      <top style="dashDot"><color indexed="12"/></top><bottom/><diagonal/></border>
  </borders>
  <cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>
  <cellXfs count="4">
    <xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>
    <xf numFmtId="14" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>
    <xf numFmtId="170" fontId="1" fillId="0" borderId="1" xfId="0" applyFont="1" applyBorder="1">
      <alignment horizontal="center" vertical="top" wrapText="1"/><protection locked="0"/></xf>
    <xf numFmtId="31" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>
  </cellXfs>
</styleSheet>)";

constexpr const char* kSharedStrings = R"(<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="4" uniqueCount="4">
  <si><t>姓名</t></si>
  <si><r><rPr><b/></rPr><t xml:space="preserve">张 </t></r><r><t>三</t></r><rPh sb="0" eb="1"><t>ZHANG</t></rPh></si>
  <si><t xml:space="preserve"> </t></si>
  <si><t>A_x000D_B</t></si>
</sst>)";

// The first sheet written with a namespace prefix, no cell references in
// row 4, a shared formula given down a column and across a row, a date, an
// inline string with runs, and elements the host does not model.
constexpr const char* kMarks = R"(<?xml version="1.0" encoding="UTF-8"?>
<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
             xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
  <x:sheetViews><x:sheetView workbookViewId="0"><x:pane ySplit="1" topLeftCell="A2" activePane="bottomLeft" state="frozen"/>
    <x:selection pane="bottomLeft" activeCell="B3" sqref="B3"/></x:sheetView></x:sheetViews>
  <x:cols><x:col min="1" max="2" width="12.625" customWidth="1"/><x:col min="3" max="3" width="9" hidden="1"/></x:cols>
  <x:sheetData>
    <x:row r="1" ht="20" customHeight="1"><x:c r="A1" t="s"><x:v>0</x:v></x:c><x:c r="B1" s="2" t="inlineStr"><x:is><x:r><x:t>期</x:t></x:r><x:r><x:t>中</x:t></x:r></x:is></x:c></x:row>
    <x:row r="2"><x:c r="A2" t="s"><x:v>1</x:v></x:c><x:c r="B2"><x:v>88.5</x:v></x:c><x:c r="C2"><x:v>1.5E+2</x:v></x:c>
      <x:c r="D2"><x:f t="shared" ref="D2:D4" si="0">B2+C2</x:f><x:v>238.5</x:v></x:c>
      <x:c r="E2" s="1" t="d"><x:v>2024-09-01T12:00:00</x:v></x:c></x:row>
    <x:row r="3"><x:c r="A3" t="s"><x:v>2</x:v></x:c><x:c r="B3"><x:v>70</x:v></x:c><x:c r="C3"><x:v>30</x:v></x:c>
      <x:c r="D3"><x:f t="shared" si="0"/><x:v>100</x:v></x:c><x:c r="E3" t="b"><x:v>1</x:v></x:c>
      <x:c r="F3" t="e"><x:v>#DIV/0!</x:v></x:c></x:row>
    <x:row><x:c t="s"><x:v>3</x:v></x:c><x:c><x:v>1</x:v></x:c><x:c><x:v>2</x:v></x:c><x:c><x:f t="shared" si="0"/><x:v>3</x:v></x:c>
      <x:c r="G4"><x:f>_xlfn.RANK.EQ(B4,$B$2:$B$4)</x:f><x:v>3</x:v></x:c>
      <x:c r="H4"><x:f>SUM(Table1[分数])</x:f><x:v>42</x:v></x:c>
      <x:c r="I4" s="3"><x:v>45536</x:v></x:c></x:row>
  </x:sheetData>
  <x:sheetProtection password="CC1A" sheet="1" objects="1" scenarios="1" formatColumns="0"/>
  <x:mergeCells count="1"><x:mergeCell ref="A1:B1"/></x:mergeCells>
  <x:conditionalFormatting sqref="B2:B4"><x:cfRule type="cellIs" priority="1" operator="lessThan"><x:formula>60</x:formula></x:cfRule></x:conditionalFormatting>
  <x:dataValidations count="1"><x:dataValidation type="list" allowBlank="1" showErrorMessage="1" sqref="A5:A9 C5">
    <x:formula1>$A$1:$A$3</x:formula1></x:dataValidation></x:dataValidations>
  <x:pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/>
  <x:pageSetup paperSize="8" orientation="landscape" scale="90"/>
  <x:headerFooter><x:oddFooter>&amp;C第 &amp;P 页</x:oddFooter></x:headerFooter>
</x:worksheet>)";

HandMadeBook foreignBook() {
  HandMadeBook book;
  book.workbook = testing::workbookXml(
      {"成绩", "Sheet2"},
      "<definedNames><definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">成绩!$A$1:$E$4</definedName>"
      "<definedName name=\"分数\">成绩!$B$2:$B$4</definedName>"
      "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"0\" hidden=\"1\">成绩!$A$1:$E$4</definedName>"
      "</definedNames>");
  book.sheets = {kMarks, testing::worksheetXml("<row r=\"2\"><c r=\"B2\"><f>成绩!B2*2</f><v>177</v></c></row>")};
  book.styles = kStyles;
  book.sharedStrings = kSharedStrings;
  return book;
}

class ForeignWorkbook : public ::testing::Test {
 protected:
  ForeignWorkbook() : report(readXlsx(testing::packageOf(foreignBook()), book, "别人的.xlsx")) {}

  bool noted(std::string_view part, const std::vector<std::string>& lines) const {
    for (const std::string& line : lines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  Application app;
  RunningApplication running{app};
  Workbook& book = app.Workbooks().Add("别人的.xlsx");
  XlsxReport report;
};

TEST_F(ForeignWorkbook, ReadsTextsOfEveryKind) {
  Worksheet& marks = book.Worksheets("成绩");
  EXPECT_EQ(marks.Range("A1").Value(), Variant("姓名"));
  EXPECT_EQ(marks.Range("B1").Value(), Variant("期中"));   // inline string of two runs
  EXPECT_EQ(marks.Range("A2").Value(), Variant("张 三"));  // rich text, the phonetic guide left out
  EXPECT_EQ(marks.Range("A3").Value(), Variant(" "));      // a blank kept
  EXPECT_EQ(marks.Range("A4").Value(), Variant("A\rB"));   // the _x000D_ escape
}

TEST_F(ForeignWorkbook, ReadsNumbersDatesBooleansAndErrors) {
  Worksheet& marks = book.Worksheets("成绩");
  EXPECT_EQ(marks.Range("B2").Value(), Variant(88.5));
  EXPECT_EQ(marks.Range("C2").Value(), Variant(150.0));
  // 2024-09-01 is serial 45536 (45536 = days since 1899-12-30); noon is half a day.
  EXPECT_EQ(marks.Range("E2").Value(), Variant(45536.5));
  EXPECT_EQ(marks.Range("E2").NumberFormat(), "mm-dd-yy");
  EXPECT_EQ(marks.Range("E3").Value(), Variant(true));
  EXPECT_EQ(marks.Range("F3").Value(), Variant(engine::ErrorCode::Div0));
  EXPECT_EQ(marks.Range("I4").NumberFormat(), "yyyy\"年\"m\"月\"d\"日\"");  // built-in 31
}

TEST_F(ForeignWorkbook, ExpandsSharedFormulasAndComputesThem) {
  Worksheet& marks = book.Worksheets("成绩");
  EXPECT_EQ(marks.Range("D2").Formula(), "=B2+C2");
  EXPECT_EQ(marks.Range("D3").Formula(), "=B3+C3");
  EXPECT_EQ(marks.Range("D4").Formula(), "=B4+C4");  // row 4 gives no references: positions follow on
  EXPECT_EQ(marks.Range("D4").Value(), Variant(3.0));
  EXPECT_EQ(marks.Range("G4").Formula(), "=RANK.EQ(B4,$B$2:$B$4)");
  EXPECT_EQ(marks.Range("G4").Value(), Variant(3.0));
  EXPECT_EQ(book.Worksheets("Sheet2").Range("B2").Value(), Variant(177.0));  // across sheets
}

TEST_F(ForeignWorkbook, KeepsTheLastValueOfAFormulaItCannotRead) {
  Worksheet& marks = book.Worksheets("成绩");
  EXPECT_FALSE(marks.Range("H4").HasFormula());
  EXPECT_EQ(marks.Range("H4").Value(), Variant(42.0));
  EXPECT_TRUE(noted("H4", report.notes));
}

TEST_F(ForeignWorkbook, ReadsFormats) {
  Worksheet& marks = book.Worksheets("成绩");
  const engine::CellFormat& f = marks.engine().formatAt({1, 2});
  EXPECT_EQ(f.font.name, "微软雅黑");
  EXPECT_EQ(f.font.size, 16);
  EXPECT_TRUE(f.font.bold);
  EXPECT_FALSE(f.font.italic);  // <i val="0"/>
  EXPECT_EQ(f.horizontal, engine::HorizontalAlignment::Center);
  EXPECT_EQ(f.vertical, engine::VerticalAlignment::Top);
  EXPECT_TRUE(f.wrapText);
  EXPECT_FALSE(f.locked);
  EXPECT_EQ(f.numberFormat, "0.0_ ");
  EXPECT_EQ(f.border(engine::Edge::Left), (engine::Border{engine::LineStyle::Continuous, engine::BorderWeight::Thin,
                                                          engine::kAutomaticColor}));  // indexed 64: automatic
  EXPECT_EQ(f.border(engine::Edge::Right),
            (engine::Border{engine::LineStyle::Continuous, engine::BorderWeight::Medium, 3}));  // FF0000 is red, 3
  EXPECT_EQ(f.border(engine::Edge::Top),
            (engine::Border{engine::LineStyle::DashDot, engine::BorderWeight::Thin, 5}));  // indexed 12 is 5, blue
  EXPECT_EQ(f.border(engine::Edge::Bottom).style, engine::LineStyle::None);
  // A cell without a format of the file's own: the workbook's default format.
  EXPECT_EQ(marks.engine().styleAt({2, 2}), engine::kDefaultStyle);
}

TEST_F(ForeignWorkbook, ReadsRowsColumnsAndTheView) {
  Worksheet& marks = book.Worksheets("成绩");
  EXPECT_EQ(marks.engine().customRowHeight(1), 20);
  EXPECT_EQ(marks.engine().customColumnWidth(1), 12);  // 12.625 less the padding
  EXPECT_EQ(marks.engine().customColumnWidth(2), 12);
  EXPECT_TRUE(marks.engine().isColumnHidden(3));
  // A width without the customWidth flag is still the width the column
  // shows; only the default width means none of its own.
  EXPECT_EQ(marks.engine().customColumnWidth(3), 9 - 0.625);
  EXPECT_EQ(marks.view().frozenAt, (engine::CellPos{2, 1}));
  EXPECT_EQ(marks.view().activeCell, (engine::CellPos{3, 2}));
}

TEST_F(ForeignWorkbook, ReadsValidationNamesAndPageSetup) {
  Worksheet& marks = book.Worksheets("成绩");
  ASSERT_EQ(marks.validations().rules().size(), 1U);
  const ValidationRule& rule = marks.validations().rules().front();
  EXPECT_EQ(rule.type, xlValidateList);
  EXPECT_EQ(rule.areas.size(), 2U);
  EXPECT_TRUE(rule.ignoreBlank);
  EXPECT_FALSE(rule.showInput);  // absent: false in the file format
  EXPECT_EQ(marks.Range("C5").Validation().Formula1(), "=$A$1:$A$3");
  EXPECT_EQ(book.Names().RefersTo("分数"), "=成绩!$B$2:$B$4");
  EXPECT_EQ(marks.PageSetup().PrintArea(), "$A$1:$E$4");
  EXPECT_EQ(marks.PageSetup().PaperSize(), xlPaperA3);
  EXPECT_EQ(marks.PageSetup().Orientation(), xlLandscape);
  EXPECT_EQ(marks.PageSetup().zoomPercent(), 90);
  EXPECT_DOUBLE_EQ(marks.PageSetup().LeftMargin(), 0.7 * 72);
  EXPECT_EQ(marks.PageSetup().CenterFooter(), "第 &P 页");
}

// A password kept only in the old 16-bit form cannot be checked: the sheet
// stays protected, no password unprotects it, and it is written back as it
// was read.
TEST_F(ForeignWorkbook, KeepsAnOldPasswordThatCannotBeChecked) {
  Worksheet& marks = book.Worksheets("成绩");
  EXPECT_TRUE(marks.ProtectContents());
  EXPECT_TRUE(marks.protection().allowFormattingColumns);
  EXPECT_FALSE(marks.protection().allowFormattingRows);
  EXPECT_EQ(errorNumber([&] { marks.Unprotect(""); }), kRefused);
  EXPECT_TRUE(noted("16 位", report.notes));
  const std::string sheet = testing::partOf(writeXlsx(book), "xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find("password=\"CC1A\""), std::string::npos);
}

TEST_F(ForeignWorkbook, ReportsWhatTheHostDoesNotModel) {
  EXPECT_TRUE(noted("合并单元格", report.unsupported));
  EXPECT_TRUE(noted("条件格式", report.unsupported));
  EXPECT_TRUE(noted("自动筛选", report.unsupported));
}

TEST(ForeignSheetParts, FollowsTheRelationshipsWhereverThePartsAre) {
  const std::string workbook =
      "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:rel=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><bookViews>"
      "<workbookView activeTab=\"1\"/></bookViews><sheets><sheet name=\"甲\" sheetId=\"7\" rel:id=\"a\"/>"
      "<sheet name=\"乙\" sheetId=\"3\" rel:id=\"b\"/></sheets></workbook>";
  const std::string rels =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"b\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
      "Target=\"/data/second%20sheet.xml\"/>"
      "<Relationship Id=\"a\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
      "Target=\"./sheets/../sheets/first.xml\"/></Relationships>";
  const std::string rootRels =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"r\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
      "officeDocument\" Target=\"/book/main.xml\"/></Relationships>";
  const std::string bytes =
      testing::zipOf({{"_rels/.rels", rootRels},
                      {"book/main.xml", workbook},
                      {"book/_rels/main.xml.rels", rels},
                      {"book/sheets/first.xml", testing::worksheetXml("<row><c><v>1</v></c></row>")},
                      {"data/second sheet.xml", testing::worksheetXml("<row><c><v>2</v></c></row>")}});
  Application app;
  RunningApplication running{app};
  Workbook& book = app.Workbooks().Add("别人的.xlsx");
  readXlsx(bytes, book, "别人的.xlsx");
  EXPECT_EQ(book.Worksheets(1).Name(), "甲");
  EXPECT_EQ(book.Worksheets("甲").Range("A1").Value(), Variant(1.0));
  EXPECT_EQ(book.Worksheets("乙").Range("A1").Value(), Variant(2.0));
  EXPECT_EQ(&book.activeSheet(), &book.Worksheets("乙"));
}

// An empty <v></v>, which some writers leave, is an empty cell whatever its
// type says (LibreOffice reads it so); a formula's empty text stays text.
TEST(ForeignCellValues, AnEmptyValueIsAnEmptyCell) {
  testing::HandMadeBook made;
  made.workbook = testing::workbookXml({"甲"});
  made.sheets = {testing::worksheetXml(
      R"(<row r="1"><c r="A1"><v></v></c><c r="B1" t="s"><v></v></c><c r="C1" t="b"><v/></c>)"
      R"(<c r="D1" t="e"><v></v></c><c r="E1" t="d"><v></v></c><c r="F1" t="str"><f>""&amp;""</f><v></v></c>)"
      R"(<c r="G1"><v>7</v></c></row>)")};
  Application app;
  RunningApplication running{app};
  Workbook& book = app.Workbooks().Add("别人的.xlsx");
  readXlsx(testing::packageOf(made), book, "别人的.xlsx");
  host::Worksheet& sheet = book.Worksheets("甲");
  for (const char* address : {"A1", "B1", "C1", "D1", "E1"})
    EXPECT_EQ(sheet.Range(address).Value(), Variant()) << address;
  EXPECT_EQ(sheet.Range("F1").Value(), Variant(std::string()));
  EXPECT_EQ(sheet.Range("G1").Value(), Variant(7.0));
}

// Writers name each cell as the next one along, skip columns, name them in
// lower case or with leading zeros, give them out of order or leave names
// out: every cell lands where its reference (or, without one, the cell
// before it) says.
TEST(ForeignCellReferences, EachCellLandsWhereItsReferenceSays) {
  struct Case {
    const char* what;
    const char* row;
    std::vector<std::pair<const char*, double>> cells;  // every cell of the sheet
  };
  const std::vector<Case> cases = {
      {"one after another", R"(<row r="7"><c r="A7"><v>1</v></c><c r="B7"><v>2</v></c></row>)", {{"A7", 1}, {"B7", 2}}},
      {"a column skipped",
       R"(<row r="1"><c r="A1"><v>1</v></c><c r="C1"><v>3</v></c><c><v>4</v></c></row>)",
       {{"A1", 1}, {"C1", 3}, {"D1", 4}}},
      {"from Z to AA",
       R"(<row r="12"><c r="Z12"><v>26</v></c><c r="AA12"><v>27</v></c></row>)",
       {{"Z12", 26}, {"AA12", 27}}},
      {"lower case", R"(<row r="3"><c r="a3"><v>1</v></c><c r="b3"><v>2</v></c></row>)", {{"A3", 1}, {"B3", 2}}},
      {"leading zeros", R"(<row r="3"><c r="A03"><v>1</v></c><c r="B003"><v>2</v></c></row>)", {{"A3", 1}, {"B3", 2}}},
      {"out of order",
       R"(<row r="2"><c r="C2"><v>3</v></c><c r="A2"><v>1</v></c><c r="B2"><v>2</v></c></row>)",
       {{"A2", 1}, {"B2", 2}, {"C2", 3}}},
      {"a name left out",
       R"(<row r="5"><c r="B5"><v>2</v></c><c><v>3</v></c><c r="D5"><v>4</v></c></row>)",
       {{"B5", 2}, {"C5", 3}, {"D5", 4}}},
      {"the last two columns",
       R"(<row r="1"><c r="XFC1"><v>1</v></c><c r="XFD1"><v>2</v></c></row>)",
       {{"XFC1", 1}, {"XFD1", 2}}},
      {"a prefix of the expected name", R"(<row r="1"><c r="A1"><v>1</v></c><c r="B"><v>2</v></c></row>)", {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    testing::HandMadeBook made;
    made.workbook = testing::workbookXml({"甲"});
    made.sheets = {testing::worksheetXml(test.row)};
    Application app;
    RunningApplication running{app};
    Workbook& book = app.Workbooks().Add("别人的.xlsx");
    if (test.cells.empty()) {
      EXPECT_THROW(readXlsx(testing::packageOf(made), book, "别人的.xlsx"), FileError);
      continue;
    }
    readXlsx(testing::packageOf(made), book, "别人的.xlsx");
    const engine::Sheet& sheet = book.Worksheets("甲").engine();
    EXPECT_EQ(sheet.store().size(), test.cells.size());
    for (const auto& [ref, number] : test.cells) {
      const auto pos = engine::parseCellName(ref);
      ASSERT_TRUE(pos) << ref;
      EXPECT_EQ(sheet.value(*pos), engine::Value(number)) << ref;
    }
  }
}

// A sheet the workbook lists whose part is not in the zip is read as an
// empty sheet, with a note, as LibreOffice reads it; the others are read.
TEST(ForeignSheetParts, ASheetWithoutItsPartIsReadEmpty) {
  const std::string workbook = testing::workbookXml({"甲", "宏表"});
  const std::string rels =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
      "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
      "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
      "worksheet\" Target=\"macrosheets/sheet1.xml\"/></Relationships>";
  const std::string rootRels =
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"r\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
      "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
  const std::string bytes =
      testing::zipOf({{"_rels/.rels", rootRels},
                      {"xl/workbook.xml", workbook},
                      {"xl/_rels/workbook.xml.rels", rels},
                      {"xl/worksheets/sheet1.xml", testing::worksheetXml("<row><c><v>1</v></c></row>")}});
  Application app;
  RunningApplication running{app};
  Workbook& book = app.Workbooks().Add("别人的.xlsx");
  const XlsxReport report = readXlsx(bytes, book, "别人的.xlsx");
  EXPECT_EQ(book.Worksheets("甲").Range("A1").Value(), Variant(1.0));
  EXPECT_EQ(book.Worksheets("宏表").Range("A1").Value(), Variant());
  ASSERT_FALSE(report.notes.empty());
  EXPECT_EQ(report.notes.front(), "工作表“宏表”的部件 xl/macrosheets/sheet1.xml 不在文件中，按空工作表读入");
}

}  // namespace
}  // namespace tallowin::files
