// The Growth Chart sheet ("成长图"), printed as A1:L29 on one landscape page:
//   A1, A2     the label and the picked student's index (1 for the first);
//   F1         the title;
//   A3:A27     the list box of the students' names;
//   B2:L27     the chart of the picked student's marks over the tests;
//   B28:L28    the scroll bar over the students;
//   A29, B29   the label and the chosen score sheet, picked from a list.
// The list box and the scroll bar both write A2; the workbook names "学生"
// (the picked student's row of the chosen sheet) and "成绩" (the marks in
// that row) follow A2 and B29, and the chart draws "成绩", so picking a
// student redraws the chart without any command. "学生成长图" brings the
// controls, the names and the labels up to date as students and tests come.
#include <algorithm>
#include <string>

#include "analysis/GrowthChartNames.h"
#include "engine/Grid.h"
#include "frame/Convert.h"
#include "frame/Layout.h"
#include "frame/LayoutCells.h"
#include "workbook/SheetBuilders.h"
#include "workbook/SheetStyle.h"

namespace tallowin::workbook {
namespace {

constexpr std::string_view kListBoxBlock = "A3:A27";
constexpr std::string_view kChartBlock = "B2:L27";
constexpr std::string_view kScrollBarBlock = "B28:L28";
constexpr std::string_view kInitialTitle = "学生成长图";
// The raw and converted scale; the chart's refresh switches it with B29.
constexpr double kScaleMaximum = 120;
constexpr double kScaleMajorUnit = 10;
constexpr double kScaleMinorUnit = 2;

std::string r1c1(int row, int column) { return "R" + std::to_string(row) + "C" + std::to_string(column); }

std::string r1c1(host::Worksheet& sheet, std::string_view cell) {
  const host::Range range = sheet.Range(cell);
  return r1c1(range.Row(), range.Column());
}

// The score sheets a chart can show, as the list rule of B29 gives them.
std::string scoreSheetList() {
  return std::string(layout::kRawScore) + "," + std::string(layout::kConvertedScore) + "," +
         std::string(layout::kStandardScore);
}

void writeCells(host::Worksheet& sheet) {
  const host::Range picked = sheet.Range(layout::kPickedStudent);
  picked.Offset(-1, 0).Value("学生序号");
  style::heading(picked.Offset(-1, 0));
  picked.Value(1);
  picked.HorizontalAlignment(host::xlCenter);
  picked.Locked(false);

  const host::Range title = sheet.Range(layout::kChartTitleCell);
  title.Value(std::string(kInitialTitle));
  style::title(title);
  title.HorizontalAlignment(host::xlCenter);
  title.Locked(false);

  const host::Range chosen = sheet.Range(layout::kChosenSheet);
  chosen.Offset(0, -1).Value("数据来源：");
  style::label(chosen.Offset(0, -1));
  chosen.Value(std::string(layout::kRawScore));
  chosen.HorizontalAlignment(host::xlCenter);
  style::underline(chosen);
  chosen.Locked(false);
  const host::Validation rule = chosen.Validation();
  rule.Add({.Type = host::xlValidateList, .AlertStyle = host::xlValidAlertStop, .Formula1 = scoreSheetList()});
  rule.IgnoreBlank(false);
  rule.InputTitle("数据来源");
  rule.InputMessage("选择成长图显示哪一张表的成绩。");
  rule.ErrorTitle("数据来源");
  rule.ErrorMessage("请选择“试卷分”、“折算分”或“标准分”。");
  const host::Range hint = chosen.Offset(0, 1);
  hint.Value("（可选：试卷分、折算分、标准分）");
  style::note(hint);
}

// The names for a class of one test; the growth chart command redefines
// them for the tests and the score sheet of the day.
void defineNames(host::Workbook& book, host::Worksheet& sheet) {
  book.Names().Add({.Name = std::string(layout::kStudentName),
                    .RefersToR1C1 = "=OFFSET(" + std::string(layout::kRawScore) + "!" +
                                    r1c1(layout::kHeadingRow, layout::kNumberCol) + "," +
                                    std::string(layout::kGrowthChart) + "!" + r1c1(sheet, layout::kPickedStudent) +
                                    ",0,1,2)"});
  book.Names().Add({.Name = std::string(layout::kMarksName),
                    .RefersToR1C1 = "=OFFSET(" + std::string(layout::kStudentName) + ",," +
                                    std::to_string(layout::scoreCol(1) - layout::kNumberCol) + ",,1)"});
}

// The class as the controls page through it: every student row, at least one.
int studentsShown(host::Workbook& book) {
  return std::max(1, layout::lastStudentRow(book) - layout::kFirstStudentRow + 1);
}

}  // namespace

void placeStudentListBox(host::Workbook& book, host::Worksheet& sheet) {
  const int students = studentsShown(book);
  host::ListBox& names =
      sheet.Shapes().addListBox(std::string(layout::kStudentListBox), style::boundsOver(sheet, kListBoxBlock));
  const std::string nameCol = engine::columnName(layout::kNameCol);
  names.ListFillRange(std::string(layout::kRawScore) + "!$" + nameCol + "$" + std::to_string(layout::kFirstStudentRow) +
                      ":$" + nameCol + "$" + std::to_string(layout::kFirstStudentRow + students - 1));
  names.LinkedCell(sheet.Range(layout::kPickedStudent).Address());
  names.MultiSelect(host::xlNone);
  names.Display3DShading(true);
}

void placeStudentScrollBar(host::Workbook& book, host::Worksheet& sheet) {
  host::ScrollBar& scroll =
      sheet.Shapes().addScrollBar(std::string(layout::kStudentScrollBar), style::boundsOver(sheet, kScrollBarBlock));
  scroll.Min(1);
  scroll.Max(studentsShown(book));
  scroll.SmallChange(1);
  scroll.LargeChange(10);
  scroll.LinkedCell(sheet.Range(layout::kPickedStudent).Address());
  scroll.Display3DShading(true);
}

void placeGrowthChart(host::Worksheet& sheet) {
  host::ChartObject& object =
      sheet.Shapes().addChart(std::string(layout::kGrowthChartObject), style::boundsOver(sheet, kChartBlock));
  host::Chart& chart = object.Chart();
  chart.ChartType(host::xlLineMarkers);
  chart.HasTitle(true);
  chart.ChartTitle().Text(convert::valueText(sheet.Range(layout::kChartTitleCell).Value()));
  host::Series& marks = chart.SeriesCollection().NewSeries();
  marks.Name(layout::kMarksName);
  marks.Values("=" + std::string(layout::kMarksName));
  marks.XValues(analysis::chartCategories(1));
  host::Axis& scale = chart.Axes(host::xlValue);
  scale.MinimumScale(0);
  scale.MaximumScale(kScaleMaximum);
  scale.MinorUnit(kScaleMinorUnit);
  scale.MajorUnit(kScaleMajorUnit);
  scale.CrossesAt(0);
}

namespace {

void setUpPrinting(host::Worksheet& sheet) {
  host::PageSetup& page = sheet.PageSetup();
  page.PrintArea(layout::kChartPrintArea);
  page.Orientation(host::xlLandscape);
  page.PaperSize(host::xlPaperA4);
  page.CenterHorizontally(true);
  page.Zoom(false);
  page.FitToPagesWide(1);
  page.FitToPagesTall(1);
}

}  // namespace

void buildGrowthChartSheet(host::Workbook& book) {
  host::Worksheet& sheet = layout::sheet(book, layout::kGrowthChart);
  style::columnWidths(sheet, {{1, 12}});
  writeCells(sheet);
  defineNames(book, sheet);
  placeStudentListBox(book, sheet);
  placeStudentScrollBar(book, sheet);
  placeGrowthChart(sheet);
  setUpPrinting(sheet);
}

}  // namespace tallowin::workbook
