// Formats and lines set on a block of cells that already differ: some hold
// values, some have formats of their own, a row carries a format, and the
// neighbours below and to the right hold lines of their own. Each cell keeps
// what the change does not touch, and nothing is stored that shows nothing.
#include <gtest/gtest.h>

#include <optional>

#include "host/Application.h"
#include "host/Format.h"

namespace tallowin::host {
namespace {

using engine::Border;
using engine::BorderWeight;
using engine::Edge;
using engine::LineStyle;

constexpr Border kDash{LineStyle::Dash, BorderWeight::Thin, engine::kAutomaticColor};
constexpr Border kThick{LineStyle::Continuous, BorderWeight::Thick, engine::kAutomaticColor};

class BlockFormat : public ::testing::Test {
 protected:
  Application app;
  RunningApplication running{app};
  Workbook& book = app.Workbooks().Add("班级.xlsx");
  Worksheet& sheet = book.addSheet("报表");

  const engine::CellFormat& formatOf(const char* cell) const {
    return sheet.engine().formatAt(sheet.Range(cell).topLeft());
  }
  bool stored(const char* cell) const { return sheet.engine().store().find(sheet.Range(cell).topLeft()) != nullptr; }
};

TEST_F(BlockFormat, LinesOnAMixedBlockKeepEachCellsOwnFormatAndValue) {
  sheet.Range("C3").Font().Bold(true);
  sheet.Range("D2").Value(75);
  sheet.Range("B5").Borders(xlEdgeTop).Weight(xlThick);  // the line under B4, kept on B5

  sheet.Range("B2:D4").Borders(xlEdgeBottom).LineStyle(xlDash);
  sheet.Range("B2:D4").Borders(xlInsideHorizontal).LineStyle(xlDash);

  // B5's thick line became B4's dashed one: the style changed, the weight stayed.
  EXPECT_EQ(formatOf("B4").border(Edge::Bottom), (Border{LineStyle::Dash, BorderWeight::Thick, -4105}));
  EXPECT_EQ(formatOf("B5").border(Edge::Top), Border{});
  EXPECT_FALSE(stored("B5"));  // it held nothing else
  EXPECT_EQ(formatOf("C4").border(Edge::Bottom), kDash);
  EXPECT_EQ(formatOf("C5").border(Edge::Top), Border{});
  EXPECT_FALSE(stored("C5"));  // a neighbour without a line is not touched
  for (const char* cell : {"B2", "C2", "D3"}) EXPECT_EQ(formatOf(cell).border(Edge::Bottom), kDash) << cell;
  EXPECT_TRUE(formatOf("C3").font.bold);
  EXPECT_FALSE(formatOf("C2").font.bold);
  EXPECT_EQ(sheet.Range("D2").Value(), Variant(75.0));
}

TEST_F(BlockFormat, ALineOnTheRightReplacesTheNeighboursFacingLine) {
  sheet.Range("E2:E3").Borders(xlEdgeLeft).Weight(xlThick);
  sheet.Range("B2:D3").Borders(xlEdgeRight).LineStyle(xlContinuous);
  // The line already there keeps its weight; it now lives on D2 and D3.
  EXPECT_EQ(formatOf("D2").border(Edge::Right), kThick);
  EXPECT_EQ(formatOf("D3").border(Edge::Right), kThick);
  EXPECT_FALSE(stored("E2"));
  EXPECT_FALSE(stored("E3"));
}

TEST_F(BlockFormat, UndoingAFormatOnEmptyCellsStoresNothing) {
  sheet.Range("B2:H40").WrapText(true);
  EXPECT_TRUE(formatOf("H40").wrapText);
  sheet.Range("B2:H40").WrapText(false);
  EXPECT_EQ(sheet.engine().usedArea(), std::nullopt);
}

TEST_F(BlockFormat, CellsInAFormattedRowFollowTheRow) {
  sheet.Range("3:3").Font().Bold(true);
  sheet.Range("C3").Value("张三");
  sheet.Range("B3:D3").Font().Bold(false);
  for (const char* cell : {"B3", "C3", "D3"}) EXPECT_FALSE(formatOf(cell).font.bold) << cell;
  EXPECT_TRUE(formatOf("E3").font.bold);

  sheet.Range("B3:D3").Font().Bold(true);  // as the row again: only C3, with its name, stays stored
  EXPECT_FALSE(stored("B3"));
  EXPECT_TRUE(stored("C3"));
  EXPECT_FALSE(stored("D3"));
  EXPECT_TRUE(formatOf("B3").font.bold);
}

TEST_F(BlockFormat, SettingWhatTheLinesAlreadyAreChangesNoCell) {
  sheet.Range("C3").Value("李四");
  sheet.Range("B2:D4").Borders().LineStyle(xlContinuous);
  const engine::StyleId before = sheet.engine().store().find(sheet.Range("C3").topLeft())->style;

  sheet.Range("B2:D4").Borders().Weight(xlThin);                     // a new line is thin already
  sheet.Range("B2:D4").Borders().ColorIndex(xlColorIndexAutomatic);  // and in the automatic colour
  EXPECT_EQ(sheet.engine().store().find(sheet.Range("C3").topLeft())->style, before);
  for (const char* cell : {"B2", "C3", "D4"}) {  // a line between cells is read from either side
    const host::Border left = sheet.Range(cell).Borders(xlEdgeLeft);
    EXPECT_EQ(left.LineStyle(), xlContinuous) << cell;
    EXPECT_EQ(left.Weight(), xlThin) << cell;
    EXPECT_EQ(left.ColorIndex(), xlColorIndexAutomatic) << cell;
  }
  EXPECT_EQ(sheet.Range("C3").Value(), Variant("李四"));
  EXPECT_FALSE(stored("E3"));  // the neighbour right of the block holds no line of its own
}

}  // namespace
}  // namespace tallowin::host
