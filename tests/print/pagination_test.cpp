// Page layout from a sheet's row and column sizes and its page set-up. The
// expected pages are worked out by hand from the paper and margins in each
// case's comment.
#include "print/Pagination.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>

#include "host/ColumnWidth.h"
#include "print/PaperSize.h"
#include "print/Units.h"

namespace tallowin::print {
namespace {

// Sizes in points; a row or column not listed has the default size.
struct TableMetrics : SheetMetrics {
  double columnDefault = 48;
  double rowDefault = 14.25;
  std::map<std::int32_t, double> columns;
  std::map<std::int32_t, double> rows;
  double columnWidth(std::int32_t c) const override {
    auto found = columns.find(c);
    return found == columns.end() ? columnDefault : found->second;
  }
  double rowHeight(std::int32_t r) const override {
    auto found = rows.find(r);
    return found == rows.end() ? rowDefault : found->second;
  }
};

std::vector<std::int32_t> span(std::int32_t first, std::int32_t last) {
  std::vector<std::int32_t> lines(static_cast<std::size_t>(last - first + 1));
  std::iota(lines.begin(), lines.end(), first);
  return lines;
}

std::vector<std::int32_t> join(std::vector<std::int32_t> a, const std::vector<std::int32_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The report's set-up: A4 portrait, 1.5 cm margins, rows 1:2 and columns A:B
// repeated, centred across, zoom 100.
host::PageSetupValues reportSetUp() {
  host::PageSetupValues setup;
  setup.printTitleRows = engine::Area::rows(1, 2);
  setup.printTitleColumns = engine::Area::columns(1, 2);
  setup.leftMargin = setup.rightMargin = setup.topMargin = setup.bottomMargin = 0.590551181102362 * 72;
  setup.headerMargin = setup.footerMargin = 0.393700787401575 * 72;
  setup.centerHorizontally = true;
  return setup;
}

TEST(ColumnWidth, CharactersOfTheDefaultFontBecomePoints) {
  struct Case {
    double characters;
    double points;
  };
  // (w * 7 + 5) pixels at 96 dpi: 8.43 -> 64 px, 6 -> 47 px, 1 -> 12 px.
  for (const Case& c : std::vector<Case>{{8.43, 48.0075}, {6, 35.25}, {1, 9}, {0, 0}})
    EXPECT_NEAR(host::columnWidthPoints(c.characters), c.points, 1e-9) << c.characters;
}

TEST(Paper, SizesInPointsWithTheOrientationApplied) {
  const PaperSize a4 = paperSize(host::xlPaperA4, host::xlPortrait);
  EXPECT_NEAR(a4.width, 595.276, 1e-3);
  EXPECT_NEAR(a4.height, 841.890, 1e-3);
  const PaperSize landscape = paperSize(host::xlPaperA4, host::xlLandscape);
  EXPECT_NEAR(landscape.width, 841.890, 1e-3);
  EXPECT_NEAR(landscape.height, 595.276, 1e-3);
  EXPECT_NEAR(paperSize(host::xlPaperLetter, host::xlPortrait).width, 612, 1e-9);
}

// Room down the page: 841.89 - 2 x 42.52 = 756.85 points. Row 1 is 20 points,
// the others 14.25. Page 1: rows 1..52 (20 + 51 x 14.25 = 746.75; one more is
// 761). Page 2 repeats rows 1:2 (34.25) and then holds 50 rows (747.5):
// 53..102. Page 3: 103..152, page 4 the rest 153..202.
TEST(Pagination, TitleRowsRepeatOnEveryPageAfterTheFirst) {
  TableMetrics metrics;
  metrics.rows[1] = 20;
  const host::PageSetupValues setup = reportSetUp();
  const Pagination result = paginate(metrics, setup, {engine::Area{1, 1, 202, 5}});
  ASSERT_EQ(result.pages.size(), 4u);
  EXPECT_EQ(result.pages[0].rows, span(1, 52));
  EXPECT_EQ(result.pages[0].titleRowCount, 0u);
  EXPECT_EQ(result.pages[1].rows, join({1, 2}, span(53, 102)));
  EXPECT_EQ(result.pages[1].titleRowCount, 2u);
  EXPECT_EQ(result.pages[2].rows, join({1, 2}, span(103, 152)));
  EXPECT_EQ(result.pages[3].rows, join({1, 2}, span(153, 202)));
  EXPECT_EQ(result.pages[0].columns, span(1, 5));
  EXPECT_DOUBLE_EQ(result.scale, 1.0);
}

// Across: room 595.28 - 85.04 = 510.24. Columns of 48 points: page 1 holds
// A..J (480; K would make 528). The later pages repeat A:B (96) and hold 8
// more (384 + 96 = 480; 9 more would be 528): K..R, S..T. Down, then across:
// the row pages of columns A..J first.
TEST(Pagination, TitleColumnsRepeatAndPagesGoDownThenAcross) {
  TableMetrics metrics;
  host::PageSetupValues setup = reportSetUp();
  const Pagination down = paginate(metrics, setup, {engine::Area{1, 1, 60, 20}});
  // 60 rows: page 1 takes 53 (755.25), page 2 titles and rows 54..60.
  ASSERT_EQ(down.pages.size(), 6u);
  EXPECT_EQ(down.pages[0].columns, span(1, 10));
  EXPECT_EQ(down.pages[1].columns, span(1, 10));
  EXPECT_EQ(down.pages[1].rows, join({1, 2}, span(54, 60)));
  EXPECT_EQ(down.pages[2].columns, join({1, 2}, span(11, 18)));
  EXPECT_EQ(down.pages[2].titleColumnCount, 2u);
  EXPECT_EQ(down.pages[4].columns, join({1, 2}, span(19, 20)));

  setup.order = host::xlOverThenDown;
  const Pagination across = paginate(metrics, setup, {engine::Area{1, 1, 60, 20}});
  ASSERT_EQ(across.pages.size(), 6u);
  EXPECT_EQ(across.pages[1].columns, join({1, 2}, span(11, 18)));
  EXPECT_EQ(across.pages[1].rows, span(1, 53));
}

TEST(Pagination, HiddenRowsAndColumnsAreNotPrinted) {
  TableMetrics metrics;
  metrics.rows[4] = 0;
  metrics.rows[5] = 0;
  metrics.columns[2] = 0;
  const Pagination result = paginate(metrics, reportSetUp(), {engine::Area{1, 1, 8, 3}});
  ASSERT_EQ(result.pages.size(), 1u);
  EXPECT_EQ(result.pages[0].rows, (std::vector<std::int32_t>{1, 2, 3, 6, 7, 8}));
  EXPECT_EQ(result.pages[0].columns, (std::vector<std::int32_t>{1, 3}));
}

// 102 rows of 14.25 and one of 20 make 1473.5 points down, 5 columns 240
// across. The room is 756.85 down: 51% gives 1484.0 of room, 52% 1455.5. So
// one page at 51%.
TEST(Pagination, FitToOnePageChoosesTheLargestWholePercent) {
  TableMetrics metrics;
  metrics.rows[1] = 20;
  host::PageSetupValues setup = reportSetUp();
  setup.zoom = std::nullopt;
  setup.fitToPagesWide = 1;
  setup.fitToPagesTall = 1;
  const Pagination result = paginate(metrics, setup, {engine::Area{1, 1, 103, 5}});
  ASSERT_EQ(result.pages.size(), 1u);
  EXPECT_DOUBLE_EQ(result.scale, 0.51);
  EXPECT_EQ(result.pages[0].rows, span(1, 103));
}

TEST(Pagination, FitsOnlyTheDirectionThatIsLimited) {
  TableMetrics metrics;
  host::PageSetupValues setup = reportSetUp();
  setup.zoom = std::nullopt;
  setup.fitToPagesWide = 1;
  setup.fitToPagesTall = std::nullopt;
  // 20 columns of 48 = 960 across in 510.24 of room: 53% (963 of room).
  const Pagination result = paginate(metrics, setup, {engine::Area{1, 1, 200, 20}});
  EXPECT_DOUBLE_EQ(result.scale, 0.53);
  EXPECT_EQ(result.pages.front().columns, span(1, 20));
  EXPECT_GT(result.pages.size(), 1u);
}

TEST(Pagination, ZoomScalesTheCells) {
  TableMetrics metrics;
  host::PageSetupValues setup = reportSetUp();
  setup.zoom = 50;
  // At 50% the room down is 1513.7 sheet points: 106 rows of 14.25 (1510.5).
  const Pagination result = paginate(metrics, setup, {engine::Area{1, 1, 300, 2}});
  EXPECT_DOUBLE_EQ(result.scale, 0.5);
  EXPECT_EQ(result.pages[0].rows.size(), 106u);
}

// Centred across: 5 columns of 48 at 100% are 240 wide in 510.24 of room, so
// the cells start at 42.52 + 135.12. Not centred: at the left margin.
TEST(Pagination, CenterHorizontallyCentresTheCellsBetweenTheMargins) {
  TableMetrics metrics;
  host::PageSetupValues setup = reportSetUp();
  const Pagination centred = paginate(metrics, setup, {engine::Area{1, 1, 10, 5}});
  EXPECT_NEAR(centred.pages[0].left, 42.5197 + 135.1181, 1e-3);
  EXPECT_NEAR(centred.pages[0].top, 42.5197, 1e-3);
  setup.centerHorizontally = false;
  EXPECT_NEAR(paginate(metrics, setup, {engine::Area{1, 1, 10, 5}}).pages[0].left, 42.5197, 1e-3);
}

TEST(Pagination, EachAreaStartsANewPage) {
  TableMetrics metrics;
  host::PageSetupValues setup;
  const Pagination result = paginate(metrics, setup, {engine::Area{1, 1, 3, 2}, engine::Area{10, 4, 11, 4}});
  ASSERT_EQ(result.pages.size(), 2u);
  EXPECT_EQ(result.pages[1].rows, span(10, 11));
  EXPECT_EQ(result.pages[1].columns, span(4, 4));
  EXPECT_EQ(result.pages[1].areaIndex, 1u);
}

TEST(Pagination, AColumnWiderThanThePageGoesAloneOnIt) {
  TableMetrics metrics;
  metrics.columns[2] = 2000;
  const Pagination result = paginate(metrics, host::PageSetupValues{}, {engine::Area{1, 1, 1, 3}});
  ASSERT_EQ(result.pages.size(), 3u);
  EXPECT_EQ(result.pages[1].columns, span(2, 2));
}

TEST(Pagination, NothingVisibleGivesNoPages) {
  TableMetrics metrics;
  metrics.rows[1] = 0;
  EXPECT_TRUE(paginate(metrics, host::PageSetupValues{}, {engine::Area{1, 1, 1, 3}}).pages.empty());
}

}  // namespace
}  // namespace tallowin::print
