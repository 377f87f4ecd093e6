#include "setup/clsClearData.h"

#include <string>

#include "frame/LayoutCells.h"
#include "frame/SheetProtection.h"
#include "host/Host.h"

namespace tallowin::setup {
namespace {

constexpr const char* kConfirmPrompt = "你要清空所有表中的数据，确定吗？";
constexpr const char* kConfirmTitle = "确认清空所有数据";
constexpr const char* kDoneMessage =
    "所有数据都被清除了。填写好“设置”表和“试卷分”表后，就可以用“自动完成表格”功能填写其它各表。";

// From (row, col) to IV999: as far as any range of the add-in reaches.
host::Range toFarCorner(host::Worksheet& sheet, int row, int col) {
  return sheet.Range(sheet.Cells(row, col), sheet.Cells(layout::kLastRow, layout::kLastCol));
}

}  // namespace

void clsClearData::ClearData() {
  host::Application& app = host::attach();
  host::Workbook& book = app.ActiveWorkbook();

  if (host::MsgBox(kConfirmPrompt, host::vbOKCancel + host::vbExclamation + host::vbDefaultButton2,  // 1.
                   std::string(kConfirmTitle)) == host::vbCancel)
    return;

  host::Worksheet& settings = layout::settings(book);
  settings.Select();                                                                           // 2.
  const int n = layout::countTests(book);                                                      // 3.
  layout::unprotectSettings(book);                                                             // 4.
  for (std::string_view field : layout::kHeaderFields) settings.Range(field).ClearContents();  // 5.
  toFarCorner(settings, layout::kFirstTestRow, layout::kTestNameCol).ClearContents();
  if (n > 1) {  // 6. the last test's row moves up to row 11
    settings.Range(settings.Rows(layout::testRow(1)), settings.Rows(layout::testRow(n - 1))).Delete(host::xlShiftUp);
    settings.Cells(layout::testRow(1), layout::kTestNumberCol).Value(1);
  }
  // The one test row left is the current test, no test is pending, and the
  // drop-down lists that row: every later command reads these.
  settings.Range(layout::kCurrentTest).Value(1);
  settings.Range(layout::kPendingTestRow).ClearContents();
  settings.Control(layout::kConfirmButton).Visible(false);
  settings.Shapes()(layout::kTestDropDown).ListFillRange(layout::testNameList(layout::testRow(1)));
  layout::protectSettings(book);  // 7.

  host::Worksheet& raw = layout::sheet(book, layout::kRawScore);  // 8. A2:B2 stay
  toFarCorner(raw, layout::kFirstStudentRow, layout::kNumberCol).ClearContents();
  raw.Cells(layout::kTitleRow, 1).ClearContents();
  raw.Range(raw.Cells(layout::kHeadingRow, layout::scoreCol(1)), raw.Cells(layout::kHeadingRow, layout::kLastCol))
      .ClearContents();

  for (std::string_view name : {layout::kConvertedScore, layout::kStandardScore, layout::kSubjectRank})  // 9.
    layout::sheet(book, name).Cells().ClearContents();

  host::Worksheet& stats = layout::sheet(book, layout::kOverallStatistics);  // 10.
  stats.Select();
  layout::unprotectOverallStatistics(book);
  toFarCorner(stats, layout::kHeadingRow, layout::scoreCol(1)).ClearContents();
  if (n > 1)  // 11. the columns of tests 1 to n - 1 go
    stats
        .Range(stats.Cells(layout::kTitleRow, layout::scoreCol(1)),
               stats.Cells(layout::kLastRow, layout::scoreCol(n - 1)))
        .Delete(host::xlShiftToLeft);
  layout::protectOverallStatistics(book);  // 12.

  layout::sheet(book, layout::kReport).Cells().Delete();  // 13.
  settings.Select();                                      // 14.
  host::MsgBox(kDoneMessage);                             // 15.
}

}  // namespace tallowin::setup
