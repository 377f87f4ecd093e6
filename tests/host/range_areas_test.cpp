// A range of one area and a range of several name the same cells however
// they were made, and a block formatted again (every cell stored already)
// ends as a block formatted once: values kept, nothing stored that shows
// nothing of its own.
#include <gtest/gtest.h>

#include <vector>

#include "host/Application.h"
#include "host/Format.h"
#include "support/host_errors.h"

namespace tallowin::host {
namespace {

class RangeAreasTest : public ::testing::Test {
 protected:
  Application app;
  RunningApplication running{app};
  Workbook& book = app.Workbooks().Add("班级.xlsx");
  Worksheet& sheet = book.addSheet("报表");

  bool stored(const char* cell) const { return sheet.engine().store().find(sheet.Range(cell).topLeft()) != nullptr; }
};

TEST_F(RangeAreasTest, OneAreaAndSeveralAreasNameTheirCells) {
  const Range one(sheet, engine::Area{2, 3, 4, 5});
  const Range listed(sheet, std::vector<engine::Area>{engine::Area{2, 3, 4, 5}});
  EXPECT_EQ(one, listed);
  EXPECT_EQ(one.AreasCount(), 1);
  EXPECT_EQ(one.Address(), "$C$2:$E$4");

  const Range several = sheet.Range("A1:B2,D5,F1:F3");
  EXPECT_EQ(several.AreasCount(), 3);
  EXPECT_EQ(several.Count(), 4 + 1 + 3);
  EXPECT_EQ(several.Areas(2).Address(), "$D$5");
  EXPECT_EQ(several.Address(false, false), "A1:B2,D5,F1:F3");
  EXPECT_NE(several, sheet.Range("A1:B2,D5"));
  EXPECT_NE(one, sheet.Range("C2:E4,G1"));
  EXPECT_EQ(errorNumber([&] { (void)several.Areas(4); }), kSubscriptOutOfRange);

  const std::vector<engine::Area> copied = several.areas();
  EXPECT_EQ(copied.size(), 3U);
  EXPECT_EQ(copied[1], (engine::Area{5, 4, 5, 4}));
}

TEST_F(RangeAreasTest, NoAreaOrAnAreaOffTheGridIsRefused) {
  EXPECT_EQ(errorNumber([&] { Range(sheet, std::vector<engine::Area>{}); }), kRefused);
  EXPECT_EQ(errorNumber([&] { Range(sheet, engine::Area{0, 1, 1, 1}); }), kRefused);
  EXPECT_EQ(errorNumber([&] {
              Range(sheet, std::vector<engine::Area>{{1, 1, 1, 1}, {1, 1, 1, engine::kMaxCols + 1}});
            }),
            kRefused);
}

TEST_F(RangeAreasTest, WritingSeveralAreasWritesEachAndSelectingKeepsThem) {
  sheet.Activate();
  const Range several = sheet.Range("B2:B3,D4");
  several.Value(7);
  for (const char* cell : {"B2", "B3", "D4"}) EXPECT_EQ(sheet.Range(cell).Value(), Variant(7.0)) << cell;
  EXPECT_EQ(sheet.Range("C3").Value(), Variant());
  several.Select();
  EXPECT_EQ(app.Selection().range(), several);
  EXPECT_EQ(errorNumber([&] { several.Copy(); }), kRefused);
}

TEST_F(RangeAreasTest, ABlockFormattedAgainKeepsItsValuesAndDropsCellsThatShowTheirColumn) {
  sheet.Range("C:C").Font().Bold(true);
  sheet.Range("B2:C4").Font().Bold(false);  // every cell of the block stored now
  sheet.Range("B3").Value(42);
  sheet.Range("B2:C4").Font().Bold(true);
  sheet.Range("B2:C4").HorizontalAlignment(xlCenter);

  EXPECT_EQ(sheet.Range("B3").Value(), Variant(42.0));
  for (const char* cell : {"B2", "B3", "B4", "C2", "C4"}) {
    EXPECT_TRUE(sheet.Range(cell).Font().Bold()) << cell;
    EXPECT_EQ(sheet.Range(cell).HorizontalAlignment(), xlCenter) << cell;
  }
  // Bold only, as its column shows: the cells go again.
  sheet.Range("C2:C4").HorizontalAlignment(xlHAlignGeneral);
  for (const char* cell : {"C2", "C3", "C4"}) {
    EXPECT_FALSE(stored(cell)) << cell;
    EXPECT_TRUE(sheet.Range(cell).Font().Bold()) << cell;
  }
  EXPECT_TRUE(stored("B2"));  // bold and centred against a plain column
}

TEST_F(RangeAreasTest, ANewCellTakesItsColumnsFormat) {
  sheet.Range("E:E").NumberFormat("0.0");
  sheet.Range("E7").Value(3);
  EXPECT_EQ(sheet.Range("E7").NumberFormat(), "0.0");
  EXPECT_EQ(sheet.Range("F7").NumberFormat(), "General");
}

}  // namespace
}  // namespace tallowin::host
