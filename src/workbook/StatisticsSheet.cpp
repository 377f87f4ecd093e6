// The Overall Statistics sheet ("整体统计"):
//   A1          the title;
//   row 2       the headings of the two label columns, then the tests' names;
//   rows 3-23   the 21 statistics of each test, one column a test from C,
//               labelled in A (the group, at its first row) and B (the item);
//   A2:C23      framed as the add-in frames the table when it adds a test.
// A1 and C2:IV23 are unlocked: the add-in writes them while the sheet stays
// protected. Nothing lies below row 23, so the sheet's used rows end there.
#include <array>
#include <string>

#include "frame/Layout.h"
#include "frame/LayoutCells.h"
#include "workbook/SheetBuilders.h"
#include "workbook/SheetStyle.h"

namespace tallowin::workbook {
namespace {

struct StatisticLabel {
  std::string_view group;  // empty: the group of the row above
  std::string_view item;
};

// Rows 3 to 23, in order. A band counts the scores from its threshold up to
// the band above it (the upper four) or below its threshold down to the band
// below it (the lower three); the thresholds are the test row's F to K.
constexpr std::array<StatisticLabel, layout::kLastStatisticRow - layout::kFirstStatisticRow + 1> kStatisticLabels{{
    {"基本情况", "参考人数"},
    {"", "满分"},
    {"", "最高分"},
    {"", "平均分"},
    {"", "最低分"},
    {"", "平均差"},
    {"", "难度系数"},
    {"分段人数", "优秀（≥优秀线）"},
    {"", "良好（≥良好线）"},
    {"", "中等（≥中等线）"},
    {"", "及格（≥及格线）"},
    {"", "不及格（<及格线）"},
    {"", "低分（<低分线）"},
    {"", "特低分（<特低分线）"},
    {"分段比例（%）", "优秀"},
    {"", "良好"},
    {"", "中等"},
    {"", "及格"},
    {"", "不及格"},
    {"", "低分"},
    {"", "特低分"},
}};

constexpr int kGroupCol = 1;
constexpr int kItemCol = 2;

void writeLabels(host::Worksheet& sheet) {
  sheet.Cells(layout::kHeadingRow, kGroupCol).Value("类别");
  sheet.Cells(layout::kHeadingRow, kItemCol).Value("项目");
  int row = layout::kFirstStatisticRow;
  for (const StatisticLabel& label : kStatisticLabels) {
    if (!label.group.empty()) sheet.Cells(row, kGroupCol).Value(std::string(label.group));
    sheet.Cells(row, kItemCol).Value(std::string(label.item));
    ++row;
  }
  sheet.Range(sheet.Cells(layout::kFirstStatisticRow, kGroupCol), sheet.Cells(layout::kLastStatisticRow, kGroupCol))
      .Font()
      .Bold(true);
}

}  // namespace

void buildStatisticsSheet(host::Workbook& book) {
  host::Worksheet& sheet = layout::sheet(book, layout::kOverallStatistics);
  const int firstTestCol = layout::scoreCol(1);
  style::columnWidths(sheet, {{kGroupCol, 14}, {kItemCol, 20}});
  sheet.Range(sheet.Columns(firstTestCol), sheet.Columns(layout::kLastCol)).ColumnWidth(10);
  sheet.Range(sheet.Columns(firstTestCol), sheet.Columns(layout::kLastCol)).HorizontalAlignment(host::xlCenter);

  writeLabels(sheet);
  const host::Range headings =
      sheet.Range(sheet.Cells(layout::kHeadingRow, kGroupCol), sheet.Cells(layout::kHeadingRow, layout::kLastCol));
  style::heading(headings);
  headings.WrapText(true);
  style::lines(
      sheet.Range(sheet.Cells(layout::kHeadingRow, kGroupCol), sheet.Cells(layout::kLastStatisticRow, firstTestCol)),
      {{host::xlEdgeLeft, host::xlThin},
       {host::xlEdgeTop, host::xlMedium},
       {host::xlEdgeBottom, host::xlMedium},
       {host::xlEdgeRight, host::xlMedium},
       {host::xlInsideHorizontal, host::xlThin},
       {host::xlInsideVertical, host::xlThin}},
      14);

  const host::Range title = sheet.Cells(layout::kTitleRow, 1);
  style::title(title);
  title.HorizontalAlignment(host::xlLeft);
  title.Locked(false);
  sheet.Range(sheet.Cells(layout::kHeadingRow, firstTestCol), sheet.Cells(layout::kLastStatisticRow, layout::kLastCol))
      .Locked(false);

  sheet.PageSetup().PrintTitleRows("$1:$2");
  sheet.PageSetup().PrintTitleColumns("$A:$B");
  sheet.PageSetup().PaperSize(host::xlPaperA4);
  sheet.PageSetup().CenterHorizontally(true);
}

}  // namespace tallowin::workbook
