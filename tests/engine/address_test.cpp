#include <gtest/gtest.h>

#include "engine/Address.h"
#include "engine/Error.h"
#include "engine/Reference.h"

namespace tallowin::engine {
namespace {

TEST(ColumnName, LettersBothWays) {
  struct Case {
    std::int32_t col;
    const char* letters;
  };
  for (const Case& c : std::vector<Case>{{1, "A"},
                                         {26, "Z"},
                                         {27, "AA"},
                                         {28, "AB"},
                                         {52, "AZ"},
                                         {53, "BA"},
                                         {256, "IV"},
                                         {702, "ZZ"},
                                         {703, "AAA"},
                                         {16384, "XFD"}}) {
    EXPECT_EQ(columnName(c.col), c.letters);
    EXPECT_EQ(columnNumber(c.letters), c.col);
  }
  EXPECT_EQ(columnNumber("ab"), 28);
  EXPECT_EQ(columnNumber("XFE"), std::nullopt);  // one past the grid
  EXPECT_EQ(columnNumber("AAAA"), std::nullopt);
  EXPECT_EQ(columnNumber("A1"), std::nullopt);
  EXPECT_EQ(columnNumber(""), std::nullopt);
}

TEST(Address, A1Forms) {
  struct Case {
    const char* text;
    std::vector<Area> areas;
  };
  const std::vector<Case> cases{
      {"C3", {Area{3, 3, 3, 3}}},
      {"AB7", {Area{7, 28, 7, 28}}},
      {"$B$11:$B$13", {Area{11, 2, 13, 2}}},
      {"B13:B11", {Area{11, 2, 13, 2}}},
      {"A3:IV999", {Area{3, 1, 999, 256}}},
      {"11:13", {Area::rows(11, 13)}},
      {"11:11", {Area::rows(11, 11)}},
      {"A:B", {Area::columns(1, 2)}},
      {"5:5,C5", {Area::rows(5, 5), Area{5, 3, 5, 3}}},
      {"XFD1048576", {Area{kMaxRows, kMaxCols, kMaxRows, kMaxCols}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const AddressList list = parseAddress(c.text, Notation::A1);
    EXPECT_FALSE(list.sheet);
    EXPECT_EQ(list.areas, c.areas);
  }
}

TEST(Address, SheetQualified) {
  AddressList list = parseAddress("试卷分!$B$3:$B$42", Notation::A1);
  EXPECT_EQ(list.sheet, "试卷分");
  EXPECT_EQ(list.areas, std::vector<Area>{(Area{3, 2, 42, 2})});
  list = parseAddress("'My marks (2)'!A1", Notation::A1);
  EXPECT_EQ(list.sheet, "My marks (2)");
  list = parseAddress("'It''s'!A1", Notation::A1);
  EXPECT_EQ(list.sheet, "It's");
}

TEST(Address, R1C1Forms) {
  const CellPos origin{5, 4};
  struct Case {
    const char* text;
    Area area;
  };
  const std::vector<Case> cases{
      {"R3C3", Area{3, 3, 3, 3}}, {"R[-1]C", Area{4, 4, 4, 4}},      {"RC[-1]", Area{5, 3, 5, 3}},
      {"RC", Area{5, 4, 5, 4}},   {"R3C:R999C", Area{3, 4, 999, 4}}, {"R2C3:R2C5", Area{2, 3, 2, 5}},
      {"R2", Area::rows(2, 2)},   {"C3", Area::columns(3, 3)},       {"R11:R13", Area::rows(11, 13)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const AddressList list = parseAddress(c.text, Notation::R1C1, origin);
    ASSERT_EQ(list.areas.size(), 1u);
    EXPECT_EQ(list.areas[0], c.area);
  }
  EXPECT_EQ(parseAddress("试卷分!R2C3:R2C5", Notation::R1C1).sheet, "试卷分");
}

TEST(Address, RefusesMalformedAndOffGrid) {
  for (const char* text : {"", "C", "3", "C3:", "C3,,D4", "A1B", "IV", "A0", "XFE1", "A1048577", "1048577:1048577",
                           "R0C1", "'unclosed!A1", "A1:B2 junk", "!A1"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(parseAddress(text, Notation::A1), EngineError);
  }
  // A relative R1C1 reference that leaves the grid from its origin.
  EXPECT_THROW(parseAddress("R[-5]C", Notation::R1C1, CellPos{3, 1}), EngineError);
}

TEST(Address, FormatsAsTheSpreadsheetWritesThem) {
  EXPECT_EQ(formatA1(Area{11, 2, 13, 2}, true), "$B$11:$B$13");
  EXPECT_EQ(formatA1(Area{7, 28, 7, 28}, false), "AB7");
  EXPECT_EQ(formatA1(Area::rows(11, 13), false), "11:13");
  EXPECT_EQ(formatA1(Area::columns(1, 2), true), "$A:$B");
  EXPECT_EQ(formatR1C1(Area{3, 3, 999, 3}), "R3C3:R999C3");
  EXPECT_EQ(formatR1C1(Area::rows(2, 2)), "R2");
  EXPECT_EQ(formatAddress({Area::rows(5, 5), Area{5, 3, 5, 3}}, false), "5:5,C5");
}

TEST(SheetName, QuotedOnlyWhenNeeded) {
  EXPECT_EQ(quoteSheetNameIfNeeded("试卷分"), "试卷分");
  EXPECT_EQ(quoteSheetNameIfNeeded("Sheet1"), "Sheet1");
  EXPECT_EQ(quoteSheetNameIfNeeded("My marks"), "'My marks'");
  EXPECT_EQ(quoteSheetNameIfNeeded("A1"), "'A1'");
  EXPECT_EQ(quoteSheetNameIfNeeded("R2C3"), "'R2C3'");
  EXPECT_EQ(quoteSheetNameIfNeeded("2024"), "'2024'");
  EXPECT_EQ(quoteSheetNameIfNeeded("It's"), "'It''s'");
}

}  // namespace
}  // namespace tallowin::engine
