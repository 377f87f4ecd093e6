// The scanner of a worksheet's <sheetData>: what it takes from each way the
// XML may write rows and cells, and the text it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/xlsx/SheetDataScanner.h"
#include "files/xlsx/Xlsx.h"
#include "files/xlsx/XmlReader.h"
#include "host/Application.h"
#include "host/Range.h"
#include "xlsx_test_support.h"

namespace tallowin::files::xlsx {
namespace {

SheetDataText contentOf(const std::string& xml) {
  SheetDataText text;
  text.content = xml;
  text.name = "sheetData";
  text.present = true;
  return text;
}

std::string shown(std::string_view text) { return given(text) ? "'" + std::string(text) + "'" : "-"; }

// The rows and cells as one line each: "row r ht hidden" and
// "c r s t f(type,si,text) v is".
std::vector<std::string> scanned(const std::string& xml) {
  SheetDataScanner scanner(contentOf(xml));
  std::vector<std::string> lines;
  RowXml row;
  CellXml cell;
  while (scanner.nextRow(row)) {
    lines.push_back("row " + shown(row.r) + " " + shown(row.ht) + " " + shown(row.hidden));
    while (scanner.nextCell(cell)) {
      std::string line = "c " + shown(cell.r) + " " + shown(cell.s) + " " + shown(cell.t);
      if (cell.hasFormula)
        line += " f(" + shown(cell.formulaType) + "," + shown(cell.formulaSi) + "," + shown(cell.formula) + ")";
      line += " v" + shown(cell.value);
      if (cell.hasInline) line += " is'" + cell.inlineText + "'";
      lines.push_back(line);
    }
  }
  return lines;
}

struct ScanCase {
  const char* what;
  std::string xml;
  std::vector<std::string> lines;
};

TEST(SheetDataScanner, ReadsEachWayOfWritingRowsAndCells) {
  const std::vector<ScanCase> cases = {
      {"plain number", R"(<row r="3"><c r="C3" s="1"><v>87.5</v></c></row>)", {"row '3' - -", "c 'C3' '1' - v'87.5'"}},
      {"attributes in any order, either quote, blanks around =",
       "<row hidden='1' ht = \"20\" r='2'><c t='s' s = \"4\" r=\"B2\" ><v>0</v></c></row>",
       {"row '2' '20' '1'", "c 'B2' '4' 's' v'0'"}},
      {"self-closing cell and row, cells without references",
       R"(<row r="1"/><row><c s="2"/><c><v>1</v></c></row>)",
       {"row '1' - -", "row - - -", "c - '2' - v-", "c - - - v'1'"}},
      {"empty value", R"(<row><c><v/></c><c><v></v></c></row>)", {"row - - -", "c - - - v''", "c - - - v''"}},
      {"entities and character references",
       R"(<row><c t="str"><v>&lt;&gt;&amp;&quot;&apos;&#20320;&#x597D;&#x1F600;</v></c></row>)",
       {"row - - -", "c - - 'str' v'<>&\"'你好\xF0\x9F\x98\x80'"}},
      {"a reference not known stays as written",
       R"(<row><c t="str"><v>&nbsp;&#xZZ;&</v></c></row>)",
       {"row - - -", "c - - 'str' v'&nbsp;&#xZZ;&'"}},
      {"line ends normalised; blanks in an attribute",
       "<row><c t=\"str\" r=\"A1&#x20;\"><v>a\r\nb\rc</v></c></row>",
       {"row - - -", "c 'A1 ' - 'str' v'a\nb\nc'"}},
      {"CDATA, comments and processing instructions",
       "<!-- a --><?pi x?><row><c t=\"str\"><v>a<![CDATA[<b>&amp;]]><!--x-->c</v></c></row>",
       {"row - - -", "c - - 'str' v'a<b>&amp;c'"}},
      {"shared formula master and dependant",
       R"(<row><c><f t="shared" ref="A1:A2" si="0">B1&gt;2</f><v>1</v></c></row><row><c><f t="shared" si="0"/></c></row>)",
       {"row - - -", "c - - - f('shared','0','B1>2') v'1'", "row - - -", "c - - - f('shared','0','') v-"}},
      {"inline string with rich-text runs, phonetic guide left out",
       R"(<row><c t="inlineStr"><is><r><rPr><b/></rPr><t>张</t></r><r><t xml:space="preserve"> 三</t></r><rPh><t>ZHANG</t></rPh></is></c></row>)",
       {"row - - -", "c - - 'inlineStr' v- is'张 三'"}},
      {"inline string escapes undone",
       R"(<row><c t="inlineStr"><is><t>A_x000D_B</t></is></c></row>)",
       {"row - - -", "c - - 'inlineStr' v- is'A\rB'"}},
      {"namespace prefixes; other elements passed over",
       R"(<x:row r="1"><x:c r="A1"><x:extLst><x:ext><x:v>9</x:v></x:ext></x:extLst><x:v>2</x:v></x:c></x:row><x:other><x:row/></x:other>)",
       {"row '1' - -", "c 'A1' - - v'2'"}},
      {"blank text between elements",
       "\n  <row>\n    <c>\n      <v>5</v>\n    </c>\n  </row>\n",
       {"row - - -", "c - - - v'5'"}},
  };
  for (const ScanCase& test : cases) {
    SCOPED_TRACE(test.what);
    EXPECT_EQ(scanned(test.xml), test.lines);
  }
}

TEST(SheetDataScanner, RefusesTextThatIsNotXml) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"unclosed row", "<row><c><v>1</v></c>"},
      {"unclosed value", "<row><c><v>1</c></row>"},
      {"end tag of another element", "<row><c><v>1</x></c></row>"},
      {"stray end tag", "</row>"},
      {"end of the sheet data inside it", "<row/></sheetData><row/>"},
      {"attribute without quotes", "<row r=1/>"},
      {"attribute without value", "<row r/>"},
      {"unterminated attribute", "<row r=\"1/>"},
      {"'<' in an attribute", "<row r=\"<\"/>"},
      {"unterminated comment", "<row/><!-- x"},
      {"unterminated CDATA", "<row><c><v><![CDATA[1</v></c></row>"},
      {"DOCTYPE", "<!DOCTYPE x [<!ENTITY a \"b\">]><row/>"},
      {"tag without name", "<row><></row>"},
      {"lone '<' at the end", "<row/><"},
  };
  for (const auto& [what, xml] : cases) {
    SCOPED_TRACE(what);
    EXPECT_THROW(scanned(xml), SheetDataError);
  }
}

TEST(SheetDataScanner, FindsTheSheetDataAmongTheRootsChildren) {
  const std::string part =
      "<?xml version=\"1.0\"?><!-- <sheetData> --><worksheet a=\"x>y\"><sheetPr><sheetData/></sheetPr>"
      "<x:sheetData><row/></x:sheetData ><pageSetup/></worksheet>";
  const SheetDataText found = findSheetData(part);
  ASSERT_TRUE(found.present);
  EXPECT_EQ(found.name, "x:sheetData");
  EXPECT_EQ(found.content, "<row/>");
  EXPECT_EQ(part.substr(found.elementBegin, found.elementEnd - found.elementBegin),
            "<x:sheetData><row/></x:sheetData >");
  EXPECT_FALSE(findSheetData("<worksheet><a><sheetData><row/></sheetData></a></worksheet>").present);
  EXPECT_TRUE(findSheetData("<worksheet><sheetData/></worksheet>").selfClosing);
}

TEST(SheetDataScanner, TheRestOfTheWorksheetGoesToTheParser) {
  const auto part = XmlPart::worksheet(
      "<worksheet><cols><col min=\"1\" max=\"1\"/></cols><sheetData><row r=\"1\"/></sheetData><pageSetup/></worksheet>",
      "班级.xlsx", "xl/worksheets/sheet1.xml");
  EXPECT_STREQ(part->root().child("cols").first_child().name(), "col");
  EXPECT_TRUE(part->root().child("sheetData"));
  EXPECT_TRUE(part->root().child("pageSetup"));
  EXPECT_EQ(part->sheetData().content, "<row r=\"1\"/>");
}

// A fault after the cells is placed in the part as the file holds it: the
// same byte the parser names when it reads the whole part.
TEST(SheetDataScanner, AFaultAfterTheCellsNamesItsByteInThePart) {
  const std::string part = "<worksheet><sheetData><row r=\"1\"/></sheetData><pageSetup></worksheet>";
  const auto messageOf = [&](bool cut) {
    try {
      if (cut)
        XmlPart::worksheet(part, "坏的.xlsx", "xl/worksheets/sheet1.xml");
      else
        XmlPart(part, "坏的.xlsx", "xl/worksheets/sheet1.xml");
    } catch (const FileError& error) {
      return std::string(error.what());
    }
    return std::string("parsed without a complaint");
  };
  EXPECT_NE(messageOf(false).find("个字节附近"), std::string::npos);
  EXPECT_EQ(messageOf(true), messageOf(false));
}

// The format allows one <sheetData>; a part with two is refused rather
// than read in part.
TEST(SheetDataScanner, ASecondSheetDataIsRefused) {
  const auto part =
      XmlPart::worksheet("<worksheet><sheetData><row/></sheetData><sheetData><row/></sheetData></worksheet>",
                         "坏的.xlsx", "xl/worksheets/sheet1.xml");
  SheetDataScanner scanner(part->sheetData());
  RowXml row;
  EXPECT_TRUE(scanner.nextRow(row));
  EXPECT_THROW(scanner.nextRow(row), SheetDataError);
}

// A second <sheetData> that the cut-out leaves to the parser is refused too.
TEST(SheetDataScanner, ASecondSheetDataLeftToTheParserIsRefused) {
  for (const char* part : {"<worksheet><sheetData/><sheetData><row/></sheetData></worksheet>",
                           "<worksheet><sheetData><row/></sheetData><pageSetup/><x:sheetData/></worksheet>"}) {
    SCOPED_TRACE(part);
    EXPECT_THROW(XmlPart::worksheet(part, "坏的.xlsx", "xl/worksheets/sheet1.xml"), FileError);
  }
}

// A worksheet in UTF-16 (which the format allows) reads as one in UTF-8.
TEST(SheetDataScanner, AWorksheetInUtf16Reads) {
  const std::string utf8 =
      "<?xml version=\"1.0\" encoding=\"UTF-16\"?><worksheet "
      "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row r=\"2\"><c r=\"B2\" "
      "t=\"inlineStr\"><is><t>张三</t></is></c><c><v>87.5</v></c></row></sheetData></worksheet>";
  // Little-endian UTF-16 with its byte order mark; the text above is ASCII
  // but for 张 (U+5F20) and 三 (U+4E09).
  std::string utf16 = "\xFF\xFE";
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8.compare(i, 3, "张") == 0 || utf8.compare(i, 3, "三") == 0) {
      utf16 += utf8.compare(i, 3, "张") == 0 ? std::string("\x20\x5F", 2) : std::string("\x09\x4E", 2);
      i += 2;
      continue;
    }
    utf16 += utf8[i];
    utf16 += '\0';
  }
  testing::HandMadeBook made;
  made.workbook = testing::workbookXml({"成绩"});
  made.sheets = {utf16};
  host::Application app;
  host::RunningApplication running(app);
  host::Workbook& book = app.Workbooks().Add("班级.xlsx");
  readXlsx(testing::packageOf(made), book, "班级.xlsx");
  EXPECT_EQ(book.Worksheets("成绩").Range("B2").Value(), host::Variant(std::string("张三")));
  EXPECT_EQ(book.Worksheets("成绩").Range("C2").Value(), host::Variant(87.5));
}

// Malformed cells are refused naming the part and where in it.
TEST(SheetDataScanner, AMalformedCellNamesThePartAndTheByte) {
  testing::HandMadeBook made;
  made.workbook = testing::workbookXml({"成绩"});
  made.sheets = {"<worksheet><sheetData><row><c><v>1</c></row></sheetData></worksheet>"};
  host::Application app;
  host::RunningApplication running(app);
  host::Workbook& book = app.Workbooks().Add("坏的.xlsx");
  try {
    readXlsx(testing::packageOf(made), book, "坏的.xlsx");
    FAIL() << "read without a complaint";
  } catch (const FileError& error) {
    // "</c>" where "</v>" should be: byte 35 of the part.
    EXPECT_NE(std::string(error.what()).find("部件 xl/worksheets/sheet1.xml 的 XML 格式有误（第 35 个字节附近）"),
              std::string::npos)
        << error.what();
  }
}

}  // namespace
}  // namespace tallowin::files::xlsx
