// The small pieces of the .xlsx mapping: text escapes, numbers, dates, cell
// references, formula prefixes, header and footer sections, part names.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "files/xlsx/FormulaXml.h"
#include "files/xlsx/PageSetupXml.h"
#include "files/xlsx/RefText.h"
#include "files/xlsx/Relationships.h"
#include "files/xlsx/XmlText.h"

namespace tallowin::files::xlsx {
namespace {

TEST(XlsxText, EscapesWhatXmlCannotHoldAndReadsItBack) {
  struct Case {
    std::string text;
    std::string written;
  };
  const std::vector<Case> cases = {
      {"张三", "张三"},
      {"a<b&c>d", "a&lt;b&amp;c&gt;d"},
      {std::string("\x01", 1), "_x0001_"},
      {"_x0041_", "_x005F_x0041_"},  // a literal escape is itself escaped
      {"_x41_", "_x41_"},            // not an escape: left alone
      {"行1\r行2", "行1&#13;行2"},
      {"\xEF\xBF\xBF", "_xFFFF_"},  // a noncharacter XML refuses
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    std::string out;
    appendEscaped(out, c.text, false);
    EXPECT_EQ(out, c.written);
  }
  // What the parser hands over (entities already undone) reads back exactly.
  EXPECT_EQ(unescapeText("_x0001_"), "\x01");
  EXPECT_EQ(unescapeText("_x005F_x0041_"), "_x0041_");
  EXPECT_EQ(unescapeText("A_x000D_B"), "A\rB");
  EXPECT_EQ(unescapeText("成\xFF绩"), "成\xEF\xBF\xBD绩");  // not UTF-8: replaced
}

// The drawing parts know no "_xHHHH_": a shape's id "_x0000_s1025" must
// reach the file as it is, and what XML cannot hold is left out.
TEST(XlsxText, WithoutCodeEscapesOnlyXmlIsEscaped) {
  struct Case {
    std::string text;
    std::string written;
  };
  const std::vector<Case> cases = {
      {"_x0000_s1025", "_x0000_s1025"},
      {"a<b&c>d", "a&lt;b&amp;c&gt;d"},
      {std::string("甲\x01乙"), "甲乙"},
      {"\xEF\xBF\xBF", ""},
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"行1\r行2", "行1&#13;行2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    std::string out;
    appendEscaped(out, c.text, true, false);
    EXPECT_EQ(out, c.written);
  }
}

TEST(XlsxText, ReplacesBytesThatAreNotUtf8) {
  std::string out;
  appendEscaped(out,
                "a\xFF"
                "b\xC3",
                false);
  EXPECT_EQ(out,
            "a\xEF\xBF\xBD"
            "b\xEF\xBF\xBD");
}

TEST(XlsxText, QuotesAndLineBreaksInAttributes) {
  std::string out;
  appendEscaped(out, "\"甲\"\n\t", true);
  EXPECT_EQ(out, "&quot;甲&quot;&#10;&#9;");
}

TEST(XlsxText, NumbersInTheShortestFormThatReadsBack) {
  const std::vector<std::pair<double, std::string>> cases = {
      {87.5, "87.5"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.30000000000000004"},
      {150, "150"},
      {1e20, "1e+20"},
      {-0.0001, "-1e-04"} /* the shorter of the two forms */,
      {45536.5, "45536.5"},
      {0.05, "0.05"},
      {-0.5, "-0.5"},
      {-1.3, "-1.3"},
      {-7, "-7"},
      {999999999, "999999999"},
      {123456.25, "123456.25"},
  };
  for (const auto& [number, text] : cases) {
    EXPECT_EQ(numberText(number), text);
    EXPECT_EQ(parseXmlNumber(text), number);
  }
  EXPECT_EQ(parseXmlNumber(" 1.5E+2 "), 150);
  EXPECT_EQ(parseXmlNumber("+3"), 3);
  for (const char* bad : {"", "八十", "1,5", "12abc", "inf", "nan", "1e999"})
    EXPECT_EQ(parseXmlNumber(bad), std::nullopt) << bad;
  EXPECT_EQ(parseXmlBool("true"), true);
  EXPECT_EQ(parseXmlBool("0"), false);
  EXPECT_EQ(parseXmlBool("yes"), std::nullopt);
}

TEST(XlsxText, CellReferences) {
  EXPECT_EQ(parseCellRef("A1"), (engine::CellPos{1, 1}));
  EXPECT_EQ(parseCellRef("xfd1048576"), (engine::CellPos{engine::kMaxRows, engine::kMaxCols}));
  EXPECT_EQ(parseCellRef("ab12"), (engine::CellPos{12, 28}));
  for (const char* bad : {"", "A", "1", "A0", "XFE1", "A1048577", "$A$1", "A1 ", " A1", "AAAA1", "A123456789", "A1:B2",
                          "A-1", "A+1", "成绩!A1", "A1B"})
    EXPECT_EQ(parseCellRef(bad), std::nullopt) << bad;
  EXPECT_EQ(parseAreaRef("C3:B2"), (engine::Area{2, 2, 3, 3}));
  // The file format names cells: whole rows and columns, "$" and a sheet are
  // formulas' ways of writing, not a sheet's.
  for (const char* bad : {"3:5", "A:C", "A1:C", "$A$1:B2", "A1:B2:C3", "成绩!A1", "A1:", ":A1", "A1B"})
    EXPECT_EQ(parseAreaRef(bad), std::nullopt) << bad;
  EXPECT_EQ(parseAreaList("A1:A5  C3", 10), (std::vector<engine::Area>{{1, 1, 5, 1}, {3, 3, 3, 3}}));
  EXPECT_EQ(parseAreaList("A1 B1 C1", 2), std::nullopt);
  EXPECT_EQ(cellRef({999, 28}), "AB999");
  EXPECT_EQ(areaListRef({{3, 3, 5, 4}, {8, 2, 8, 2}}), "C3:D5 B8");
}

TEST(XlsxText, FunctionPrefixesComeOffKnownFunctionsOutsideTextsOnly) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"_xlfn.RANK.EQ(A1,A:A)", "RANK.EQ(A1,A:A)"},
      {"_XLFN.STDEV.S(B2:B9)+1", "STDEV.S(B2:B9)+1"},
      {"_xlfn.xlookup(1,A:A,B:B)", "xlookup(1,A:A,B:B)"},
      // Functions the engine lacks keep theirs, to be written back as they came.
      {"_xlfn._xlws.SORT(A1:A3)", "_xlfn._xlws.SORT(A1:A3)"},
      {"_xlfn.TEXTBEFORE(A1,\"-\")&_xlfn.IFNA(B1,0)", "_xlfn.TEXTBEFORE(A1,\"-\")&IFNA(B1,0)"},
      {"_xlfn.LET(x,1,x)", "_xlfn.LET(x,1,x)"},
      {"\"_xlfn.不是函数\"&A1", "\"_xlfn.不是函数\"&A1"},
      {"'_xlfn.表'!A1", "'_xlfn.表'!A1"},
      {"my_xlfn.x", "my_xlfn.x"},
      {"INDEX((A1:A2~B1:B2),2,1,2)", "INDEX((A1:A2,B1:B2),2,1,2)"},
      {"\"a~b\"&'x~y'!A1", "\"a~b\"&'x~y'!A1"},
  };
  for (const auto& [file, engine] : cases) EXPECT_EQ(formulaFromFile(file), engine) << file;
  EXPECT_TRUE(needsFunctionPrefix("RANK.EQ"));
  EXPECT_TRUE(needsFunctionPrefix("RANK.AVG"));
  EXPECT_FALSE(needsFunctionPrefix("RANK"));
  EXPECT_FALSE(needsFunctionPrefix("IFERROR"));  // in the file format's first version
  for (const char* newer : {"XLOOKUP", "XOR", "UNICHAR", "NUMBERVALUE", "CEILING.PRECISE", "ISFORMULA"})
    EXPECT_TRUE(needsFunctionPrefix(newer)) << newer;
}

TEST(XlsxText, HeaderAndFooterSections) {
  struct Case {
    HeaderFooterParts parts;
    std::string text;
  };
  const std::vector<Case> cases = {
      {{"", "第 &P 页", ""}, "&C第 &P 页"},
      {{"&\"宋体,加粗\"&14班级", "", "&D"}, "&L&\"宋体,加粗\"&14班级&R&D"},
      {{"甲&&乙", "", ""}, "&L甲&&乙"},
      {{"", "", ""}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(joinHeaderFooter(c.parts), c.text);
    EXPECT_EQ(splitHeaderFooter(c.text), c.parts) << c.text;
  }
  // Text before any section code is centred, as the spreadsheet shows it.
  EXPECT_EQ(splitHeaderFooter("成绩表&R&P"), (HeaderFooterParts{"", "成绩表", "&P"}));
}

TEST(XlsxText, RelationshipTargetsBecomePartNames) {
  EXPECT_EQ(resolveTarget("xl/workbook.xml", "worksheets/sheet1.xml"), "xl/worksheets/sheet1.xml");
  EXPECT_EQ(resolveTarget("xl/worksheets/sheet1.xml", "../drawings/drawing1.xml"), "xl/drawings/drawing1.xml");
  EXPECT_EQ(resolveTarget("xl/workbook.xml", "/xl/styles.xml"), "xl/styles.xml");
  EXPECT_EQ(resolveTarget("", "xl/workbook.xml"), "xl/workbook.xml");
  EXPECT_EQ(resolveTarget("xl/workbook.xml", "../../../a%20b.xml"), "a b.xml");
  EXPECT_EQ(relationshipsPartOf("xl/workbook.xml"), "xl/_rels/workbook.xml.rels");
  EXPECT_EQ(relationshipsPartOf(""), "_rels/.rels");
}

}  // namespace
}  // namespace tallowin::files::xlsx

namespace tallowin::files::xlsx {
namespace {

TEST(XlsxText, HexDigitsAndUtf8) {
  const std::vector<std::pair<std::string_view, std::optional<std::uint32_t>>> hex = {{"4F60", 0x4F60},
                                                                                      {"cc1a", 0xCC1A},
                                                                                      {"0", 0},
                                                                                      {"10FFFF", 0x10FFFF},
                                                                                      {"FFFFFFFF", 0xFFFFFFFF},
                                                                                      {"", std::nullopt},
                                                                                      {"123456789", std::nullopt},
                                                                                      {"4G", std::nullopt},
                                                                                      {"-1", std::nullopt},
                                                                                      {"0x1F", std::nullopt},
                                                                                      {" 1", std::nullopt},
                                                                                      {"+1", std::nullopt}};
  for (const auto& [digits, number] : hex) EXPECT_EQ(parseHex(digits), number) << digits;
  const std::vector<std::pair<std::uint32_t, std::string>> utf8 = {
      {0x41, "A"}, {0xE9, "\xC3\xA9"}, {0x4F60, "你"}, {0xFFFD, "\xEF\xBF\xBD"}, {0x1F600, "\xF0\x9F\x98\x80"}};
  for (const auto& [code, bytes] : utf8) {
    std::string out = "x";
    appendUtf8(out, code);
    EXPECT_EQ(out, "x" + bytes) << code;
  }
}

}  // namespace
}  // namespace tallowin::files::xlsx
