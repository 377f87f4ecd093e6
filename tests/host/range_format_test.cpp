// The formatting members of Range: borders, fonts, alignment, number formats,
// locking, column widths, row heights and hidden rows and columns, as the
// add-in's commands set them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/Address.h"
#include "host/Application.h"
#include "host/Error.h"
#include "host/Format.h"
#include "support/host_errors.h"

namespace tallowin::host {
namespace {

using engine::Area;
using engine::BorderWeight;
using engine::Edge;
using engine::LineStyle;

constexpr engine::Border kNoLine{};

engine::Border line(LineStyle style, BorderWeight weight, int colorIndex) { return {style, weight, colorIndex}; }

class RangeFormat : public ::testing::Test {
 protected:
  Application app;
  RunningApplication running{app};
  Workbook& book = app.Workbooks().Add("班级.xlsx");
  Worksheet& sheet = book.addSheet("设置");

  const engine::CellFormat& formatOf(const char* cell) const {
    return sheet.engine().formatAt(sheet.Range(cell).topLeft());
  }
  // The line a cell shows on an edge, as Borders reads it: a line between two
  // cells is kept on one of them and shown on both.
  engine::Border edgeOf(const char* cell, Edge edge) const { return shownEdge(sheet.Range(cell).topLeft(), edge); }
  engine::Border shownEdge(engine::CellPos pos, Edge edge) const {
    const engine::Border& own = sheet.engine().formatAt(pos).border(edge);
    if (own.style != LineStyle::None) return own;
    const int dr = edge == Edge::Top ? -1 : edge == Edge::Bottom ? 1 : 0;
    const int dc = edge == Edge::Left ? -1 : edge == Edge::Right ? 1 : 0;
    const engine::CellPos across{pos.row + dr, pos.col + dc};
    if (!engine::isValidPos(across)) return own;
    const Edge facing = edge == Edge::Left    ? Edge::Right
                        : edge == Edge::Right ? Edge::Left
                        : edge == Edge::Top   ? Edge::Bottom
                                              : Edge::Top;
    return sheet.engine().formatAt(across).border(facing);
  }

  // Every edge that shows a line in `area`, written as cell and edge: "B2L", "C1B".
  std::set<std::string> linesIn(const char* address) const {
    static constexpr std::pair<Edge, char> kEdges[]{
        {Edge::Left, 'L'}, {Edge::Top, 'T'}, {Edge::Right, 'R'}, {Edge::Bottom, 'B'}};
    const Area area = sheet.Range(address).area();
    std::set<std::string> lines;
    for (std::int32_t r = area.top; r <= area.bottom; ++r)
      for (std::int32_t c = area.left; c <= area.right; ++c)
        for (const auto& [edge, letter] : kEdges)
          if (shownEdge({r, c}, edge).style != LineStyle::None)
            lines.insert(engine::columnName(c) + std::to_string(r) + letter);
    return lines;
  }

  // Stored cells all lie in `address`.
  bool storedOnlyIn(const char* address) const {
    const std::optional<Area> used = sheet.engine().usedArea();
    return !used || sheet.Range(address).area().contains(*used);
  }
};

// ---- borders ----

TEST_F(RangeFormat, EachBorderIndexOfABlockSetsItsLinesOnBothSides) {
  struct Case {
    XlBordersIndex index;
    std::set<std::string> lines;  // in A1:E4, around the block B2:D3
  };
  const std::vector<Case> cases{
      {xlEdgeLeft, {"B2L", "B3L", "A2R", "A3R"}},
      {xlEdgeTop, {"B2T", "C2T", "D2T", "B1B", "C1B", "D1B"}},
      {xlEdgeBottom, {"B3B", "C3B", "D3B", "B4T", "C4T", "D4T"}},
      {xlEdgeRight, {"D2R", "D3R", "E2L", "E3L"}},
      {xlInsideVertical, {"B2R", "C2L", "C2R", "D2L", "B3R", "C3L", "C3R", "D3L"}},
      {xlInsideHorizontal, {"B2B", "B3T", "C2B", "C3T", "D2B", "D3T"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    sheet.Range("A1:E4").Clear();
    sheet.Range("B2:D3").Borders(c.index).LineStyle(xlContinuous);
    EXPECT_EQ(linesIn("A1:E4"), c.lines);
    EXPECT_TRUE(storedOnlyIn("A1:E4"));
  }
}

TEST_F(RangeFormat, InsideLinesOfASingleColumnOrRowAreNone) {
  sheet.Range("B2:B4").Borders(xlInsideVertical).LineStyle(xlContinuous);
  sheet.Range("B2:D2").Borders(xlInsideHorizontal).Weight(xlThick);
  EXPECT_EQ(sheet.engine().usedArea(), std::nullopt);
  EXPECT_EQ(sheet.Range("B2:B4").Borders(xlInsideVertical).LineStyle(), xlLineStyleNone);
}

TEST_F(RangeFormat, TheBordersCollectionSetsEveryEdgeOfEveryCell) {
  sheet.Range("B2:C3").Borders().LineStyle(xlContinuous);
  const std::set<std::string> expected{"B2L", "B2T", "B2R", "B2B", "C2L", "C2T", "C2R", "C2B",   // the block
                                       "B3L", "B3T", "B3R", "B3B", "C3L", "C3T", "C3R", "C3B",   //
                                       "A2R", "A3R", "B1B", "C1B", "D2L", "D3L", "B4T", "C4T"};  // neighbours
  EXPECT_EQ(linesIn("A1:D4"), expected);
  EXPECT_TRUE(storedOnlyIn("A1:D4"));

  // Weight and colour on edges without a line draw continuous lines.
  sheet.Range("F2:G2").Borders().Weight(xlMedium);
  EXPECT_EQ(edgeOf("F2", Edge::Right), line(LineStyle::Continuous, BorderWeight::Medium, engine::kAutomaticColor));
  sheet.Range("F5").Borders().ColorIndex(3);
  EXPECT_EQ(edgeOf("F5", Edge::Top), line(LineStyle::Continuous, BorderWeight::Thin, 3));
}

TEST_F(RangeFormat, TheTestRowBordersOfTheAddIn) {
  // Columns A to K of a new test row, as the add-in draws them.
  struct Step {
    XlBordersIndex index;
    XlBorderWeight weight;
  };
  const host::Range row = sheet.Range("A11:K11");
  for (const Step& step : std::vector<Step>{{xlEdgeLeft, xlMedium},
                                            {xlEdgeTop, xlThin},
                                            {xlEdgeBottom, xlMedium},
                                            {xlEdgeRight, xlMedium},
                                            {xlInsideVertical, xlThin}}) {
    host::Border border = row.Borders(step.index);
    border.LineStyle(xlContinuous);
    border.Weight(step.weight);
    border.ColorIndex(31);
  }
  const engine::Border medium = line(LineStyle::Continuous, BorderWeight::Medium, 31);
  const engine::Border thin = line(LineStyle::Continuous, BorderWeight::Thin, 31);
  EXPECT_EQ(edgeOf("A11", Edge::Left), medium);
  EXPECT_EQ(edgeOf("K11", Edge::Right), medium);
  EXPECT_EQ(edgeOf("L11", Edge::Left), medium);  // the same line, seen from the right
  for (std::int32_t c = 1; c <= 11; ++c) {
    const std::string column = engine::columnName(c);
    SCOPED_TRACE(column);
    const std::string cell = column + "11";
    EXPECT_EQ(edgeOf(cell.c_str(), Edge::Top), thin);
    EXPECT_EQ(edgeOf((column + "10").c_str(), Edge::Bottom), thin);
    EXPECT_EQ(edgeOf(cell.c_str(), Edge::Bottom), medium);
    EXPECT_EQ(edgeOf((column + "12").c_str(), Edge::Top), medium);
    if (c > 1) {
      EXPECT_EQ(edgeOf(cell.c_str(), Edge::Left), thin);
    }
    if (c < 11) {
      EXPECT_EQ(edgeOf(cell.c_str(), Edge::Right), thin);
    }
    EXPECT_EQ(edgeOf((column + "10").c_str(), Edge::Top), kNoLine);
    EXPECT_EQ(edgeOf((column + "12").c_str(), Edge::Bottom), kNoLine);
  }
  EXPECT_EQ(row.Borders(xlEdgeLeft).Weight(), xlMedium);
  EXPECT_EQ(row.Borders(xlEdgeTop).Weight(), xlThin);
  EXPECT_EQ(row.Borders(xlInsideVertical).ColorIndex(), 31);
  EXPECT_TRUE(storedOnlyIn("A10:L12"));
}

TEST_F(RangeFormat, AReportTableHasAThinFrameAndHairlinesInside) {
  const host::Range table = sheet.Range("B2:D4");
  for (XlBordersIndex index :
       {xlEdgeLeft, xlEdgeTop, xlEdgeBottom, xlEdgeRight, xlInsideVertical, xlInsideHorizontal}) {
    host::Border border = table.Borders(index);
    border.LineStyle(xlContinuous);
    border.ColorIndex(xlColorIndexAutomatic);
    border.Weight(index == xlInsideVertical || index == xlInsideHorizontal ? xlHairline : xlThin);
  }
  const engine::Border thin = line(LineStyle::Continuous, BorderWeight::Thin, engine::kAutomaticColor);
  const engine::Border hairline = line(LineStyle::Continuous, BorderWeight::Hairline, engine::kAutomaticColor);
  for (Edge edge : {Edge::Left, Edge::Top, Edge::Right, Edge::Bottom}) EXPECT_EQ(edgeOf("C3", edge), hairline);
  EXPECT_EQ(edgeOf("B2", Edge::Left), thin);
  EXPECT_EQ(edgeOf("B2", Edge::Right), hairline);
  EXPECT_EQ(edgeOf("D4", Edge::Bottom), thin);
  EXPECT_EQ(edgeOf("D4", Edge::Top), hairline);
}

TEST_F(RangeFormat, WeightsMapBothWays) {
  struct Case {
    int host;
    BorderWeight engine;
  };
  const std::vector<Case> cases{
      {1, BorderWeight::Hairline}, {2, BorderWeight::Thin}, {-4138, BorderWeight::Medium}, {4, BorderWeight::Thick}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    sheet.Range("B2").Borders(xlEdgeTop).Weight(c.host);
    EXPECT_EQ(edgeOf("B2", Edge::Top).weight, c.engine);
    sheet.engine().applyFormat(Area{5, 5, 5, 5}, [&](engine::CellFormat& f) {
      f.border(Edge::Left) = line(LineStyle::Continuous, c.engine, 8);
    });
    EXPECT_EQ(sheet.Range("E5").Borders(xlEdgeLeft).Weight(), c.host);
  }
  EXPECT_EQ(errorNumber([&] { sheet.Range("B2").Borders(xlEdgeTop).Weight(3); }), kRefused);
}

TEST_F(RangeFormat, LineStylesMapBothWays) {
  struct Case {
    int host;
    LineStyle engine;
  };
  const std::vector<Case> cases{{1, LineStyle::Continuous},    {-4115, LineStyle::Dash}, {4, LineStyle::DashDot},
                                {5, LineStyle::DashDotDot},    {-4118, LineStyle::Dot},  {-4119, LineStyle::Double},
                                {13, LineStyle::SlantDashDot}, {-4142, LineStyle::None}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    sheet.Range("B2").Borders(xlEdgeLeft).LineStyle(c.host);
    EXPECT_EQ(edgeOf("B2", Edge::Left).style, c.engine);
    EXPECT_EQ(sheet.Range("B2").Borders(xlEdgeLeft).LineStyle(), c.host);
  }
  EXPECT_EQ(errorNumber([&] { sheet.Range("B2").Borders(xlEdgeLeft).LineStyle(2); }), kRefused);
}

TEST_F(RangeFormat, NoneRemovesLinesAndEmptyEdgesReadAsNone) {
  sheet.Range("B2:C3").Borders().LineStyle(xlContinuous);
  sheet.Range("B2:C3").Borders(xlEdgeTop).LineStyle(xlLineStyleNone);
  EXPECT_EQ(edgeOf("B2", Edge::Top), kNoLine);
  EXPECT_EQ(edgeOf("C1", Edge::Bottom), kNoLine);
  EXPECT_NE(edgeOf("B2", Edge::Left), kNoLine);

  // ColorIndex xlColorIndexNone removes a line too.
  sheet.Range("B2:C3").Borders(xlInsideVertical).ColorIndex(xlColorIndexNone);
  EXPECT_EQ(edgeOf("B3", Edge::Right), kNoLine);
  EXPECT_EQ(edgeOf("C3", Edge::Left), kNoLine);

  sheet.Range("B2:C3").Borders().LineStyle(xlNone);
  EXPECT_EQ(linesIn("A1:D4"), std::set<std::string>{});
  const host::Border empty = sheet.Range("B2").Borders(xlEdgeLeft);
  EXPECT_EQ(empty.LineStyle(), xlLineStyleNone);
  EXPECT_EQ(empty.Weight(), xlThin);
  EXPECT_EQ(empty.ColorIndex(), xlColorIndexNone);
}

TEST_F(RangeFormat, ALineBetweenTwoCellsIsOneLine) {
  // A line kept by one cell only (as a file may hold it) is seen from the other.
  sheet.engine().applyFormat(Area{2, 1, 2, 1}, [](engine::CellFormat& f) {
    f.border(Edge::Right) = line(LineStyle::Continuous, BorderWeight::Medium, 10);
  });
  EXPECT_EQ(sheet.Range("B2").Borders(xlEdgeLeft).LineStyle(), xlContinuous);
  EXPECT_EQ(sheet.Range("B2").Borders(xlEdgeLeft).Weight(), xlMedium);

  // Changing it from that side changes the line as it is: both cells now hold
  // a dashed medium line in colour 10.
  sheet.Range("B2").Borders(xlEdgeLeft).LineStyle(xlDash);
  const engine::Border dashed = line(LineStyle::Dash, BorderWeight::Medium, 10);
  EXPECT_EQ(edgeOf("B2", Edge::Left), dashed);
  EXPECT_EQ(edgeOf("A2", Edge::Right), dashed);
}

TEST_F(RangeFormat, BordersRefuseDiagonalsUnknownIndexesAndColours) {
  EXPECT_EQ(errorNumber([&] { sheet.Range("B2").Borders(xlDiagonalDown); }), kRefused);
  EXPECT_EQ(errorNumber([&] { sheet.Range("B2").Borders(xlDiagonalUp); }), kRefused);
  EXPECT_EQ(errorNumber([&] { sheet.Range("B2").Borders(static_cast<XlBordersIndex>(3)); }), kRefused);
  for (int colour : {0, 57, -1, -4104}) {
    SCOPED_TRACE(colour);
    EXPECT_EQ(errorNumber([&] { sheet.Range("B2").Borders(xlEdgeTop).ColorIndex(colour); }), kRefused);
  }
  EXPECT_EQ(sheet.engine().usedArea(), std::nullopt);
  for (int colour : {1, 56, -4105}) {
    sheet.Range("B2").Borders(xlEdgeTop).ColorIndex(colour);
    EXPECT_EQ(sheet.Range("B2").Borders(xlEdgeTop).ColorIndex(), colour);
  }
}

TEST_F(RangeFormat, BordersOfWholeRowsAndColumnsAndHugeAreas) {
  sheet.Rows("5:6").Borders(xlEdgeTop).LineStyle(xlContinuous);
  EXPECT_EQ(sheet.Range("XFD5").Borders(xlEdgeTop).LineStyle(), xlContinuous);
  EXPECT_EQ(edgeOf("Z4", Edge::Bottom).style, LineStyle::Continuous);
  EXPECT_EQ(edgeOf("Z6", Edge::Top), kNoLine);

  sheet.Columns("C").Borders(xlEdgeLeft).Weight(xlThick);
  EXPECT_EQ(edgeOf("C100000", Edge::Left).weight, BorderWeight::Thick);
  EXPECT_EQ(edgeOf("B100000", Edge::Right).weight, BorderWeight::Thick);
  EXPECT_EQ(sheet.engine().store().size(), 0u);  // kept as row and column formats

  EXPECT_EQ(errorNumber([&] { sheet.Range("A1:D1048575").Borders(xlInsideVertical).LineStyle(xlContinuous); }),
            kRefused);
}

// ---- font, alignment, wrapping, number formats, locking ----

TEST_F(RangeFormat, FontOfEveryCell) {
  const host::Range block = sheet.Range("B2:C3");
  host::Font font = block.Font();
  font.Name("华文中宋");
  font.Size(14);
  font.Bold(true);
  font.Italic(true);
  for (const char* cell : {"B2", "C2", "B3", "C3"}) {
    SCOPED_TRACE(cell);
    const engine::Font& f = formatOf(cell).font;
    EXPECT_EQ(f, (engine::Font{"华文中宋", 14, true, true}));
  }
  EXPECT_EQ(formatOf("D3").font, engine::Font{});
  EXPECT_EQ(block.Font().Name(), "华文中宋");
  EXPECT_EQ(block.Font().Size(), 14);
  EXPECT_TRUE(block.Font().Bold());
  EXPECT_TRUE(block.Font().Italic());

  EXPECT_EQ(errorNumber([&] { font.Name(""); }), kRefused);
  EXPECT_EQ(errorNumber([&] { font.Name(std::string(32, 'a')); }), kRefused);
  font.Name(std::string(31, 'a'));
  for (double size : {0.0, 0.5, 409.5, std::nan("")}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(errorNumber([&] { font.Size(size); }), kRefused);
  }
  font.Size(1);
  font.Size(409);
  EXPECT_EQ(block.Font().Size(), 409);
}

TEST_F(RangeFormat, HorizontalAlignmentsMapBothWays) {
  struct Case {
    int host;
    engine::HorizontalAlignment engine;
  };
  using H = engine::HorizontalAlignment;
  const std::vector<Case> cases{{1, H::General},
                                {-4131, H::Left},
                                {-4108, H::Center},
                                {-4152, H::Right},
                                {5, H::Fill},
                                {-4130, H::Justify},
                                {7, H::CenterAcrossSelection},
                                {-4117, H::Distributed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    sheet.Range("B2").HorizontalAlignment(c.host);
    EXPECT_EQ(formatOf("B2").horizontal, c.engine);
    sheet.engine().applyFormat(Area{4, 4, 4, 4}, [&](engine::CellFormat& f) { f.horizontal = c.engine; });
    EXPECT_EQ(sheet.Range("D4").HorizontalAlignment(), c.host);
  }
  for (int unknown : {0, 2, -4107, -4160})
    EXPECT_EQ(errorNumber([&] { sheet.Range("B2").HorizontalAlignment(unknown); }), kRefused) << unknown;
}

TEST_F(RangeFormat, VerticalAlignmentsMapBothWays) {
  struct Case {
    int host;
    engine::VerticalAlignment engine;
  };
  using V = engine::VerticalAlignment;
  const std::vector<Case> cases{
      {-4160, V::Top}, {-4108, V::Center}, {-4107, V::Bottom}, {-4130, V::Justify}, {-4117, V::Distributed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    sheet.Range("B2").VerticalAlignment(c.host);
    EXPECT_EQ(formatOf("B2").vertical, c.engine);
    sheet.engine().applyFormat(Area{4, 4, 4, 4}, [&](engine::CellFormat& f) { f.vertical = c.engine; });
    EXPECT_EQ(sheet.Range("D4").VerticalAlignment(), c.host);
  }
  for (int unknown : {0, 1, 7, -4131})
    EXPECT_EQ(errorNumber([&] { sheet.Range("B2").VerticalAlignment(unknown); }), kRefused) << unknown;
}

TEST_F(RangeFormat, TitleCentredAcrossItsRow) {
  sheet.Range("A1:H1").HorizontalAlignment(xlCenterAcrossSelection);
  for (const char* cell : {"A1", "D1", "H1"})
    EXPECT_EQ(formatOf(cell).horizontal, engine::HorizontalAlignment::CenterAcrossSelection) << cell;
  EXPECT_EQ(formatOf("I1").horizontal, engine::HorizontalAlignment::General);
  EXPECT_EQ(formatOf("A2").horizontal, engine::HorizontalAlignment::General);
  EXPECT_EQ(sheet.Range("A1:H1").HorizontalAlignment(), xlHAlignCenterAcrossSelection);

  sheet.Range("A2:H9").HorizontalAlignment(xlCenter);
  sheet.Range("A2:H9").VerticalAlignment(xlCenter);
  EXPECT_EQ(sheet.Range("H9").HorizontalAlignment(), xlHAlignCenter);
  EXPECT_EQ(sheet.Range("H9").VerticalAlignment(), xlVAlignCenter);
}

TEST_F(RangeFormat, WrappingNumberFormatsAndLocking) {
  const host::Range block = sheet.Range("B2:C3");
  EXPECT_FALSE(block.WrapText());
  block.WrapText(true);
  block.ShrinkToFit(true);
  EXPECT_TRUE(formatOf("C3").wrapText);
  EXPECT_TRUE(sheet.Range("C3").ShrinkToFit());
  block.WrapText(false);
  EXPECT_FALSE(formatOf("C3").wrapText);

  EXPECT_EQ(block.NumberFormat(), "General");
  block.NumberFormat("0.00");
  EXPECT_EQ(formatOf("C3").numberFormat, "0.00");
  EXPECT_EQ(sheet.Range("B2").NumberFormat(), "0.00");
  for (const char* general : {"", "general", "GENERAL"}) {
    block.NumberFormat(general);
    EXPECT_EQ(formatOf("C3").numberFormat, "General") << general;
  }
  EXPECT_EQ(errorNumber([&] { block.NumberFormat(std::string(256, '0')); }), kRefused);

  EXPECT_TRUE(block.Locked());
  block.Locked(false);
  EXPECT_FALSE(formatOf("C3").locked);
  EXPECT_TRUE(formatOf("D3").locked);
}

TEST_F(RangeFormat, HugeCellAreasAreRefused) {
  EXPECT_EQ(errorNumber([&] { sheet.Range("A1:E1048575").Font().Bold(true); }), kRefused);
  sheet.Columns("A:E").Font().Bold(true);  // whole columns are cheap
  EXPECT_TRUE(formatOf("E1048576").font.bold);
}

// ---- column widths, row heights, hidden rows and columns ----

TEST_F(RangeFormat, ColumnWidthOfEveryColumn) {
  const host::Range block = sheet.Range("B2:D5");
  EXPECT_EQ(block.ColumnWidth(), engine::kDefaultColumnWidth);
  block.ColumnWidth(6);
  for (std::int32_t c : {2, 3, 4}) EXPECT_EQ(sheet.engine().columnWidth(c), 6) << c;
  EXPECT_EQ(sheet.engine().columnWidth(1), engine::kDefaultColumnWidth);
  EXPECT_EQ(sheet.engine().columnWidth(5), engine::kDefaultColumnWidth);
  EXPECT_EQ(block.ColumnWidth(), 6);

  // Width 0 hides the columns and they read as 0; a width shows them again.
  block.ColumnWidth(0);
  EXPECT_TRUE(sheet.Columns("C").Hidden());
  EXPECT_EQ(block.ColumnWidth(), 0);
  sheet.Columns("C").Hidden(false);
  EXPECT_EQ(sheet.Range("C1").ColumnWidth(), 6);
  block.ColumnWidth(10);
  EXPECT_FALSE(sheet.Columns("B").Hidden());
  EXPECT_EQ(sheet.Range("B1").ColumnWidth(), 10);

  for (double width : {-1.0, 255.5, std::nan("")})
    EXPECT_EQ(errorNumber([&] { block.ColumnWidth(width); }), kRefused) << width;
  block.ColumnWidth(255);
  EXPECT_EQ(block.ColumnWidth(), 255);
}

TEST_F(RangeFormat, RowHeightOfEveryRow) {
  const host::Range block = sheet.Range("B2:D5");
  EXPECT_EQ(block.RowHeight(), engine::kDefaultRowHeight);
  block.RowHeight(20);
  for (std::int32_t r : {2, 3, 4, 5}) EXPECT_EQ(sheet.engine().rowHeight(r), 20) << r;
  EXPECT_EQ(sheet.engine().rowHeight(6), engine::kDefaultRowHeight);

  block.RowHeight(0);
  EXPECT_TRUE(sheet.Rows(3).Hidden());
  EXPECT_EQ(block.RowHeight(), 0);
  block.RowHeight(409.5);
  EXPECT_FALSE(sheet.Rows(3).Hidden());
  EXPECT_EQ(block.RowHeight(), 409.5);
  for (double height : {-1.0, 410.0, std::nan("")})
    EXPECT_EQ(errorNumber([&] { block.RowHeight(height); }), kRefused) << height;
}

TEST_F(RangeFormat, HiddenNeedsWholeRowsOrColumns) {
  sheet.Range("B3:C5").EntireRow().Hidden(true);
  for (std::int32_t r : {3, 4, 5}) EXPECT_TRUE(sheet.engine().isRowHidden(r)) << r;
  EXPECT_FALSE(sheet.engine().isRowHidden(6));
  EXPECT_TRUE(sheet.Rows("4:9").Hidden());  // the first row's state

  sheet.Range("C1").EntireColumn().Hidden(true);
  sheet.Columns("E:F").Hidden(true);
  EXPECT_TRUE(sheet.engine().isColumnHidden(3));
  EXPECT_TRUE(sheet.engine().isColumnHidden(6));
  EXPECT_FALSE(sheet.engine().isColumnHidden(4));
  EXPECT_FALSE(sheet.Columns(4).Hidden());

  EXPECT_EQ(errorNumber([&] { sheet.Range("A1:B2").Hidden(true); }), kRefused);
  EXPECT_EQ(errorNumber([&] { sheet.Range("A1:B2").Hidden(); }), kRefused);
  // The cell area is refused before the whole row is hidden.
  EXPECT_EQ(errorNumber([&] { sheet.Range("7:7,C7").Hidden(true); }), kRefused);
  EXPECT_FALSE(sheet.engine().isRowHidden(7));
}

TEST_F(RangeFormat, ShowingAllRowsOfASheet) {
  sheet.Rows(3).Hidden(true);
  sheet.Rows("10:12").Hidden(true);
  sheet.engine().setRowsHidden(1000, 1000, true);  // hidden by other means
  sheet.engine().setRowsHidden(engine::kMaxRows, engine::kMaxRows, true);
  sheet.Columns("B").Hidden(true);

  sheet.Rows().Hidden(false);
  for (std::int32_t r : {3, 10, 12, 1000, engine::kMaxRows}) EXPECT_FALSE(sheet.engine().isRowHidden(r)) << r;
  EXPECT_TRUE(sheet.engine().rowInfo().empty());  // nothing left to keep for any row
  // The whole sheet's Hidden is about its rows: the hidden column stays.
  EXPECT_TRUE(sheet.engine().isColumnHidden(2));
}

// ---- protection ----

TEST_F(RangeFormat, ProtectionRefusesAndAllowsEachKindOfFormatting) {
  enum class Needs { Cells, Columns, Rows, Unprotected };
  struct Action {
    const char* name;
    Needs needs;
    std::function<void()> run;
  };
  const std::vector<Action> actions{
      {"Borders", Needs::Cells, [&] { sheet.Range("B2:C3").Borders(xlEdgeLeft).LineStyle(xlContinuous); }},
      {"Borders()", Needs::Cells, [&] { sheet.Range("B2:C3").Borders().Weight(xlThin); }},
      {"Font", Needs::Cells, [&] { sheet.Range("B2").Font().Bold(true); }},
      {"HorizontalAlignment", Needs::Cells, [&] { sheet.Range("B2").HorizontalAlignment(xlCenter); }},
      {"VerticalAlignment", Needs::Cells, [&] { sheet.Range("B2").VerticalAlignment(xlCenter); }},
      {"WrapText", Needs::Cells, [&] { sheet.Range("B2").WrapText(true); }},
      {"ShrinkToFit", Needs::Cells, [&] { sheet.Range("B2").ShrinkToFit(true); }},
      {"NumberFormat", Needs::Cells, [&] { sheet.Range("B2").NumberFormat("0.00"); }},
      {"ColumnWidth", Needs::Columns, [&] { sheet.Range("B2").ColumnWidth(6); }},
      {"Columns.Hidden", Needs::Columns, [&] { sheet.Columns("C").Hidden(true); }},
      {"RowHeight", Needs::Rows, [&] { sheet.Range("B2").RowHeight(20); }},
      {"Rows.Hidden", Needs::Rows, [&] { sheet.Rows(3).Hidden(true); }},
      {"Locked", Needs::Unprotected, [&] { sheet.Range("B2").Locked(false); }},
  };
  struct Protection {
    const char* name;
    std::optional<ProtectOptions> options;
    std::optional<Needs> allows;
  };
  const std::vector<Protection> protections{
      {"unprotected", std::nullopt, std::nullopt},
      {"protected", ProtectOptions{.Password = "pw"}, std::nullopt},
      {"cells allowed", ProtectOptions{.Password = "pw", .AllowFormattingCells = true}, Needs::Cells},
      {"columns allowed", ProtectOptions{.Password = "pw", .AllowFormattingColumns = true}, Needs::Columns},
      {"rows allowed", ProtectOptions{.Password = "pw", .AllowFormattingRows = true}, Needs::Rows},
  };
  for (const Protection& protection : protections) {
    sheet.Unprotect("pw");
    if (protection.options) sheet.Protect(*protection.options);
    for (const Action& action : actions) {
      SCOPED_TRACE(std::string(protection.name) + ": " + action.name);
      const bool accepted = !protection.options || protection.allows == action.needs;
      book.Saved(true);
      EXPECT_EQ(errorNumber(action.run), accepted ? 0 : kRefused);
      EXPECT_EQ(book.Saved(), !accepted);  // every change marks the workbook changed
    }
  }
}

}  // namespace
}  // namespace tallowin::host
