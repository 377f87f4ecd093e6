// Formulas another program saved that the engine cannot compute as it did:
// read with the results the file stored, and saved back as they were read.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "files/xlsx/Xlsx.h"
#include "host/Application.h"
#include "sources_test_support.h"
#include "xlsx_test_support.h"

namespace tallowin::engine {
inline void PrintTo(const Value& value, std::ostream* out) { *out << describe(value); }
}  // namespace tallowin::engine

namespace tallowin::files {
namespace {

using host::Variant;
using testing::HandMadeBook;

const Variant kName(engine::ErrorCode::Name);
const Variant kNA(engine::ErrorCode::NA);
const std::vector<Variant> kStoredC{Variant(95.0), kNA, Variant("70.5"), Variant("60")};

// Raw marks as texts in B; in C a function the engine lacks, alone, shared
// down (its master given after a cell that uses it), and with a stored
// error; in D a formula without a stored result and one the engine computes
// itself over a stale stored result; array formulas in F and G.
constexpr const char* kSheet =
    R"(<row r="2"><c r="A2" t="inlineStr"><is><t>张三</t></is></c><c r="B2" t="inlineStr"><is><t>95.4</t></is></c>)"
    R"(<c r="C2"><f>ROUND(NOSUCH(B2),0)</f><v>95</v></c><c r="D2"><f>NOSUCH(B2)</f></c>)"
    R"(<c r="E2" t="str"><f>B2&amp;"分"</f><v>旧的</v></c>)"
    R"(<c r="F2"><f t="array" ref="F2">SUM(LEN(A2:A4))</f><v>6</v></c>)"
    R"(<c r="G2"><f t="array" ref="G2:G4">LEN(A2:A4)</f><v>2</v></c></row>)"
    R"(<row r="3"><c r="A3" t="inlineStr"><is><t>李四</t></is></c><c r="B3" t="inlineStr"><is><t>缺考</t></is></c>)"
    R"(<c r="C3" t="e"><f>IF(B3="缺考",NA(),ROUND(NOSUCH(B3),0))</f><v>#N/A</v></c><c r="G3"><v>2</v></c></row>)"
    R"(<row r="4"><c r="A4" t="inlineStr"><is><t>王五</t></is></c><c r="B4" t="inlineStr"><is><t>70.5</t></is></c>)"
    R"(<c r="C4" t="str"><f t="shared" si="0"/><v>70.5</v></c><c r="G4"><v>2</v></c></row>)"
    R"(<row r="5"><c r="B5" t="inlineStr"><is><t>60</t></is></c>)"
    R"(<c r="C5" t="str"><f t="shared" ref="C4:C5" si="0">_xlfn.TEXTBEFORE(B5,"")</f><v>60</v></c></row>)";

class KeptFormulas : public ::testing::Test {
 protected:
  host::Application app;
  host::RunningApplication running{app};

  host::Workbook& read(const std::string& bytes, const char* name = "办公室.xlsx") {
    host::Workbook& book = app.Workbooks().Add(name);
    report = readXlsx(bytes, book, name);
    return book;
  }
  static std::string handMade() {
    HandMadeBook book;
    book.workbook = testing::workbookXml({"成绩"});
    book.sheets = {testing::worksheetXml(kSheet)};
    return testing::packageOf(book);
  }
  static std::vector<Variant> values(host::Worksheet& sheet, const char* address) {
    std::vector<Variant> out;
    for (const std::vector<Variant>& row : sheet.Range(address).Values())
      for (const Variant& v : row) out.push_back(v);
    return out;
  }
  XlsxReport report;
};

TEST_F(KeptFormulas, ShowWhatTheFileStored) {
  host::Worksheet& sheet = read(handMade()).Worksheets("成绩");
  EXPECT_EQ(values(sheet, "C2:C5"), kStoredC);
  EXPECT_EQ(values(sheet, "F2:G4"),
            (std::vector<Variant>{Variant(6.0), Variant(2.0), Variant(), Variant(2.0), Variant(), Variant(2.0)}));
  EXPECT_EQ(sheet.Range("D2").Value(), kName);              // nothing stored: computed
  EXPECT_EQ(sheet.Range("E2").Value(), Variant("95.4分"));  // the engine's own: computed
  // Shared from C5, given after it; a function the engine lacks keeps the
  // prefix the file gave it, as the spreadsheet shows such a function.
  EXPECT_EQ(sheet.Range("C4").Formula(), "=_xlfn.TEXTBEFORE(B4,\"\")");
  EXPECT_EQ(sheet.Range("G2").Formula(), "=LEN(A2:A4)");
  EXPECT_TRUE(report.empty()) << (report.notes.empty() ? report.unsupported.front() : report.notes.front());
}

TEST_F(KeptFormulas, AreComputedOnceACellTheyReadIsWritten) {
  host::Worksheet& sheet = read(handMade()).Worksheets("成绩");
  sheet.Range("B2").Value("90");
  sheet.Range("A3").Value("欧阳明");
  EXPECT_EQ(values(sheet, "C2:C5"), (std::vector<Variant>{kName, kNA, Variant("70.5"), Variant("60")}));
  EXPECT_EQ(values(sheet, "F2:G4"), (std::vector<Variant>{kNA, kNA, Variant(), kNA, Variant(), kNA}));
}

TEST_F(KeptFormulas, AreSavedWithTheirStoredResultsAndReadBackTheSame) {
  host::Workbook& book = read(handMade());
  const std::string saved = writeXlsx(book);
  const std::string xml = testing::partOf(saved, "xl/worksheets/sheet1.xml");
  for (const char* written :
       {R"(<f>ROUND(NOSUCH(B2),0)</f><v>95</v>)", R"(t="e"><f>IF(B3="缺考",NA(),ROUND(NOSUCH(B3),0))</f><v>#N/A</v>)",
        R"(<f t="array" ref="F2">SUM(LEN(A2:A4))</f><v>6</v>)", R"(<f t="array" ref="G2:G4">LEN(A2:A4)</f><v>2</v>)",
        R"(si="0">_xlfn.TEXTBEFORE(B4,"")</f>)"})
    EXPECT_NE(xml.find(written), std::string::npos) << written << "\n" << xml;

  host::Worksheet& again = read(saved, "又一次.xlsx").Worksheets("成绩");
  EXPECT_EQ(values(again, "C2:C5"), kStoredC);
  EXPECT_EQ(values(again, "G2:G4"), (std::vector<Variant>{Variant(2.0), Variant(2.0), Variant(2.0)}));
  again.Range("B5").Value("x");
  EXPECT_EQ(again.Range("C5").Value(), kName);
}

// Computed here, an array formula has lost the results of its other cells:
// it is saved as an array formula of its own cell, which a spreadsheet
// computes again, and the other cells as the errors they show.
TEST_F(KeptFormulas, AnArrayFormulaComputedHereIsSavedForItsOwnCell) {
  host::Workbook& book = read(handMade());
  book.Worksheets("成绩").Range("A2").Value("张三丰");
  const std::string xml = testing::partOf(writeXlsx(book), "xl/worksheets/sheet1.xml");
  EXPECT_NE(xml.find(R"(<f t="array" ref="G2">LEN(A2:A4)</f><v>#N/A</v>)"), std::string::npos) << xml;
  EXPECT_NE(xml.find(R"(<c r="G3" t="e"><v>#N/A</v></c>)"), std::string::npos) << xml;
}

TEST_F(KeptFormulas, ListSavedByLibreOfficeReadsWithItsResults) {
  host::Worksheet& sheet = read(testing::readFile(testing::fixturePath("office_marks.xlsx"))).Worksheets("成绩");
  EXPECT_EQ(values(sheet, "C2:C4"), (std::vector<Variant>{Variant(95.0), Variant(89.0), Variant(71.0)}));
  EXPECT_EQ(values(sheet, "E2:E4"), (std::vector<Variant>{Variant(88.0), kNA, Variant(91.0)}));
  EXPECT_EQ(values(sheet, "F2:G4"),
            (std::vector<Variant>{Variant(6.0), Variant(2.0), Variant(), Variant(2.0), Variant(), Variant(2.0)}));
  EXPECT_EQ(sheet.Range("C2").Formula(), "=ROUND(VALUE(B2),0)");
}

}  // namespace
}  // namespace tallowin::files
