// The four per-student sheets: the Raw Score ("试卷分"), Converted Score
// ("折算分") and Standard Score ("标准分") sheets share one layout, the
// Subject Rank sheet ("学科名次") differs only in its two columns per test.
//   A1      the title, written when the tables are completed;
//   row 2   the headings: 学号 and 姓名, then the tests' names;
//   row 3…  one student a row, the same student in the same row on all four.
// The sheets stay unprotected: commands and the teacher write them freely.
#include "frame/Layout.h"
#include "workbook/SheetBuilders.h"
#include "workbook/SheetStyle.h"

namespace tallowin::workbook {
namespace {

constexpr double kNumberWidth = 10;
constexpr double kNameWidth = 10;
constexpr double kMarkWidth = 9;
constexpr double kRankSheetWidth = 8;  // two columns a test: the mark and its rank

void writeStudentHeadings(host::Worksheet& sheet, double markWidth) {
  style::columnWidths(sheet, {{layout::kNumberCol, kNumberWidth}, {layout::kNameCol, kNameWidth}});
  sheet.Range(sheet.Columns(layout::scoreCol(1)), sheet.Columns(layout::kLastCol)).ColumnWidth(markWidth);
  // Numbers, names and marks read best centred under their headings.
  sheet.Range(sheet.Columns(layout::kNumberCol), sheet.Columns(layout::kLastCol)).HorizontalAlignment(host::xlCenter);

  sheet.Cells(layout::kHeadingRow, layout::kNumberCol).Value("学号");
  sheet.Cells(layout::kHeadingRow, layout::kNameCol).Value("姓名");
  const host::Range headings = sheet.Range(sheet.Cells(layout::kHeadingRow, layout::kNumberCol),
                                           sheet.Cells(layout::kHeadingRow, layout::kLastCol));
  style::heading(headings);
  style::underline(headings);

  const host::Range title = sheet.Cells(layout::kTitleRow, 1);
  style::title(title);
  title.HorizontalAlignment(host::xlLeft);

  // Titles and headings, numbers and names repeat on every printed page.
  sheet.PageSetup().PrintTitleRows("$1:$2");
  sheet.PageSetup().PrintTitleColumns("$A:$B");
  sheet.PageSetup().PaperSize(host::xlPaperA4);
  sheet.PageSetup().CenterHorizontally(true);
}

}  // namespace

void buildScoreSheet(host::Workbook& book, std::string_view name) {
  writeStudentHeadings(book.Worksheets(name), kMarkWidth);
}

void buildSubjectRankSheet(host::Workbook& book) {
  writeStudentHeadings(book.Worksheets(layout::kSubjectRank), kRankSheetWidth);
}

}  // namespace tallowin::workbook
