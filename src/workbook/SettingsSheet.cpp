// The Settings sheet ("设置"):
//   rows 1-2    the add-in's state cells, each named in row 1: B2 the number
//               of students (a count of the Raw Score names), C2 the pending
//               test row, D2 the current test, G2 the host-version marker,
//               H2 and I2 the quick-entry flags;
//   rows 4-6    the class header: five fields, each with its label on its left;
//   rows 9-11   the test list: headings in row 10 and test 1 in row 11,
//               framed as the add-in frames each row it adds;
//   columns M-O the drop-down of tests, which makes the chosen test the
//               current one, and the confirm button of a test being added;
//   P10:Q10     beside the drop-down, the button that runs one-key analysis
//               of the current test: no command writes rows 1 to 10 right
//               of column K, nor inserts or deletes a row above row 11, so
//               it never sits over a cell a command fills.
#include <array>
#include <string>

#include "engine/Grid.h"
#include "frame/Layout.h"
#include "frame/LayoutCells.h"
#include "workbook/SheetBuilders.h"
#include "workbook/SheetStyle.h"

namespace tallowin::workbook {
namespace {

struct CellText {
  std::string_view cell;
  std::string_view text;
};

constexpr std::array<CellText, 6> kStateLabels{{
    {layout::kStudentCount, "学生人数"},
    {layout::kPendingTestRow, "待确认行"},
    {layout::kCurrentTest, "当前考试"},
    {layout::kVersionMarker, "版本标记"},
    {layout::kHideFlag, "输入隐藏"},
    {layout::kHighlightFlag, "高亮显示"},
}};

// B5 and J5 lead every title ({J5}{B5}{D5}{F5}): the school year, then the term.
constexpr std::array<CellText, 5> kHeaderLabels{{
    {layout::kTitleLead, "学期："},
    {layout::kClass, "班级："},
    {layout::kSubject, "科目："},
    {layout::kHeaderH5, "教师："},
    {layout::kTitleFirst, "学年："},
}};

// Columns A to K of row 10. The six thresholds, highest first, bound the
// seven score bands of the statistics: the upper four are counted from a
// threshold up, the lower three from a threshold down, and the fourth
// threshold, the pass mark, divides them.
constexpr std::array<std::string_view, layout::kLastTestCol> kTestListHeadings{
    "序号", "考试名称", "分制", "折算分制", "折算比例", "优秀线", "良好线", "中等线", "及格线", "低分线", "特低分线"};

constexpr int kSectionHeaderRow = 4;
constexpr int kSectionTestsRow = layout::kTestListHeadingRow - 1;
constexpr int kControlCol = layout::kLastTestCol + 2;  // M, one empty column right of the list
constexpr double kControlColWidth = 10;
constexpr int kDropDownColumns = 3;  // M to O
constexpr int kOneKeyColumns = 2;    // P and Q, right of the drop-down

host::Range listRow(host::Worksheet& sheet, int row) {
  return sheet.Range(sheet.Cells(row, layout::kTestNumberCol), sheet.Cells(row, layout::kLastTestCol));
}

void writeStateCells(host::Worksheet& sheet) {
  for (const CellText& label : kStateLabels) {
    const host::Range cell = sheet.Range(label.cell);
    cell.Offset(-1, 0).Value(std::string(label.text));
    style::heading(cell.Offset(-1, 0));
    style::grid(sheet.Range(cell.Offset(-1, 0), cell));
    cell.HorizontalAlignment(host::xlCenter);
  }
  // The students are the names on the Raw Score sheet, kept counted here.
  const std::string names = engine::columnName(layout::kNameCol);
  sheet.Range(layout::kStudentCount)
      .Formula("=COUNTA(" + std::string(layout::kRawScore) + "!" + names + std::to_string(layout::kFirstStudentRow) +
               ":" + names + std::to_string(layout::kLastRow) + ")");
  sheet.Range(layout::kCurrentTest).Value(1);
  // The marker start-up stamps; the protection applied at the end of the
  // build follows it, and the 2000 host takes none of the "Allow" options.
  const bool host2000 = sheet.Parent().Application().Version() == layout::kVersion2000;
  sheet.Range(layout::kVersionMarker).Value(std::string(host2000 ? layout::kMarker2000 : layout::kMarker2003));
  for (std::string_view flag : {layout::kHideFlag, layout::kHighlightFlag}) sheet.Range(flag).Locked(false);
  const host::Range explanation = sheet.Range(layout::kStudentCount).Offset(1, -1);
  explanation.Value("以上两行由程序使用，请不要改动。");
  style::note(explanation);
}

void writeClassHeader(host::Worksheet& sheet) {
  const host::Range heading = sheet.Cells(kSectionHeaderRow, 1);
  heading.Value("班级信息");
  style::section(heading);
  for (const CellText& field : kHeaderLabels) {
    const host::Range cell = sheet.Range(field.cell);
    cell.Offset(0, -1).Value(std::string(field.text));
    style::label(cell.Offset(0, -1));
    style::underline(cell);
    cell.Locked(false);
  }
  const host::Range hint = sheet.Range(layout::kTitleLead).Offset(1, -1);
  hint.Value("各表的标题依次由学年、学期、班级、科目组成，例如：2024学年第一学期初二(3)班语文科成绩登记表。");
  style::note(hint);
}

void writeTestList(host::Worksheet& sheet) {
  const host::Range heading = sheet.Cells(kSectionTestsRow, 1);
  heading.Value("考试列表");
  style::section(heading);

  const host::Range headings = listRow(sheet, layout::kTestListHeadingRow);
  for (int c = layout::kTestNumberCol; c <= layout::kLastTestCol; ++c)
    sheet.Cells(layout::kTestListHeadingRow, c).Value(std::string(kTestListHeadings[static_cast<std::size_t>(c - 1)]));
  style::heading(headings);
  headings.WrapText(true);
  style::lines(headings,
               {{host::xlEdgeLeft, host::xlMedium},
                {host::xlEdgeTop, host::xlMedium},
                {host::xlEdgeBottom, host::xlMedium},
                {host::xlEdgeRight, host::xlMedium},
                {host::xlInsideVertical, host::xlThin}},
               31);

  // The teacher types every test row's name, marks and thresholds; a row
  // the add-in inserts takes the format of the row above it.
  const host::Range inputs = sheet.Range(sheet.Cells(layout::kFirstTestRow, layout::kTestNameCol),
                                         sheet.Cells(layout::kLastRow, layout::kLastBandCol));
  inputs.Locked(false);
  sheet
      .Range(sheet.Cells(layout::kFirstTestRow, layout::kTestNumberCol),
             sheet.Cells(layout::kLastRow, layout::kLastBandCol))
      .HorizontalAlignment(host::xlCenter);

  const host::Range first = listRow(sheet, layout::kFirstTestRow);
  sheet.Cells(layout::kFirstTestRow, layout::kTestNumberCol).Value(1);
  style::lines(first,
               {{host::xlEdgeLeft, host::xlMedium},
                {host::xlEdgeTop, host::xlThin},
                {host::xlEdgeBottom, host::xlMedium},
                {host::xlEdgeRight, host::xlMedium},
                {host::xlInsideVertical, host::xlThin}},
               31);
  sheet.Range(sheet.Cells(layout::kFirstTestRow, layout::kRatioCol), sheet.Cells(layout::kLastRow, layout::kRatioCol))
      .NumberFormat("0.0000");
}

host::Range controlCell(host::Worksheet& sheet, int row, int columnsRight = 0) {
  return sheet.Cells(row, kControlCol + columnsRight);
}

// Rows top to bottom of `columns` control columns, from `columnsRight`
// columns right of M.
std::string blockAddress(host::Worksheet& sheet, int top, int bottom, int columns, int columnsRight = 0) {
  return sheet.Range(controlCell(sheet, top, columnsRight), controlCell(sheet, bottom, columnsRight + columns - 1))
      .Address(false, false);
}

void placeControls(host::Worksheet& sheet) {
  const host::Range chooseLabel = controlCell(sheet, kSectionTestsRow);
  chooseLabel.Value("选择当前考试：");
  chooseLabel.Font().Bold(true);
  placeTestDropDown(sheet);
  const host::Range chooseHint = controlCell(sheet, layout::kFirstTestRow);
  chooseHint.Value("（选中的考试成为当前考试）");
  style::note(chooseHint);
  placeConfirmButton(sheet);
  placeOneKeyButton(sheet);
}

}  // namespace

void placeTestDropDown(host::Worksheet& sheet) {
  host::DropDown& tests = sheet.Shapes().addDropDown(
      std::string(layout::kTestDropDown),
      style::boundsOver(
          sheet, blockAddress(sheet, layout::kTestListHeadingRow, layout::kTestListHeadingRow, kDropDownColumns)));
  tests.ListFillRange(layout::testNameList(layout::kFirstTestRow));
}

// Shown by "增加考试" while the new test's row waits for its values.
void placeConfirmButton(host::Worksheet& sheet) {
  host::CommandButton& confirm = sheet.Shapes().addCommandButton(
      std::string(layout::kConfirmButton), "确定",
      style::boundsOver(sheet, blockAddress(sheet, layout::kFirstTestRow + 2, layout::kFirstTestRow + 3, 2)));
  confirm.Visible(false);
}

void placeOneKeyButton(host::Worksheet& sheet) {
  style::columnWidths(sheet, {{kControlCol + kDropDownColumns, kControlColWidth},
                              {kControlCol + kDropDownColumns + 1, kControlColWidth}});
  sheet.Shapes().addCommandButton(
      std::string(layout::kOneKeyButton), "一键分析",
      style::boundsOver(sheet, blockAddress(sheet, layout::kTestListHeadingRow, layout::kTestListHeadingRow,
                                            kOneKeyColumns, kDropDownColumns)));
}

void buildSettingsSheet(host::Workbook& book) {
  host::Worksheet& sheet = layout::settings(book);
  style::columnWidths(sheet, {{1, 9},
                              {2, 18},
                              {3, 9},
                              {4, 12},
                              {5, 9},
                              {6, 12},
                              {7, 9},
                              {8, 12},
                              {9, 9},
                              {10, 12},
                              {11, 10},
                              {kControlCol, kControlColWidth},
                              {kControlCol + 1, kControlColWidth},
                              {kControlCol + 2, kControlColWidth}});
  sheet.Rows(layout::kTestListHeadingRow).RowHeight(30);
  writeStateCells(sheet);
  writeClassHeader(sheet);
  writeTestList(sheet);
  placeControls(sheet);
  sheet.PageSetup().Orientation(host::xlLandscape);  // the test list is eleven columns wide
}

}  // namespace tallowin::workbook
