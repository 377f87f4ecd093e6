#include "analysis/clsZXAnalyse.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "analysis/CellArithmetic.h"
#include "analysis/Freeze.h"
#include "frame/Convert.h"
#include "frame/LayoutCells.h"
#include "frame/ReportPage.h"
#include "frame/Skip.h"
#include "host/Host.h"

namespace tallowin::analysis {
namespace {

// ---- the prompts ----
constexpr const char* kEarlierPrompt = "要与前面哪一次考试作对比：";
constexpr const char* kEarlierTitle = "上一次考试";
constexpr const char* kEarlierDefault = "在此处输入要与之比较的考试的次数";
constexpr const char* kSourcePrompt = "数据来源于以下哪一张表：\r\n\r\n1表示试卷分；  2表示折算分；  3表示标准分";
constexpr const char* kSourceTitle = "数据来源";
constexpr const char* kSourceDefault = "在此处输入以上三个数字之一";
constexpr const char* kBadTest = "你输入的考试次数无效！";
constexpr const char* kBadSource = "你输入的数据来源工作表的编号无效！";
// The printed comparison is named after the menu entry that makes it.
constexpr const char* kPrintTitle = "跟踪对比分析";
constexpr const char* kErrorTitle = "出错啦";

// The source sheets by the number the user types, from 1.
constexpr std::array<std::string_view, 3> kSources{layout::kRawScore, layout::kConvertedScore, layout::kStandardScore};

// ---- the table on the Report sheet ----
constexpr int kEarlierCol = 3;  // C: score in the earlier test
constexpr int kEarlierRankCol = 4;
constexpr int kCurrentCol = 5;  // E: score in the current test
constexpr int kCurrentRankCol = 6;
constexpr int kScoreChangeCol = 7;  // G: E - C
constexpr int kRankChangeCol = 8;   // H: D - F, positive when the student moved up
constexpr const char* kRankHeading = "名次";
constexpr const char* kScoreChangeHeading = "成绩升降";
constexpr const char* kRankChangeHeading = "名次升降";
constexpr const char* kRisingLabel = "上升人数";
constexpr const char* kFallingLabel = "下降人数";
constexpr const char* kTableRight = "H";  // the last column of the table
constexpr const char* kTitleCell = "A1";

// ---- the layout ----
constexpr const char* kFontName = "宋体";
constexpr double kTableFontSize = 10;
constexpr double kTitleFontSize = 14;

// The number at the start of an answer, as a 16-bit integer (halves to even).
int numberAnswer(const std::string& answer) { return convert::toInt16(convert::leadingNumber(answer)); }

bool isEmptyCell(const host::Range& cell) { return cell.Value() == host::Variant(""); }

}  // namespace

void clsZXAnalyse::ZXAnalyse() {
  host::Application& app = host::attach();
  host::Workbook& book = app.ActiveWorkbook();
  layout::settings(book).Select();  // 1.

  const int earlier = numberAnswer(host::InputBox(kEarlierPrompt, kEarlierTitle, kEarlierDefault));  // 2.
  if (earlier < 1) {
    host::MsgBox(kBadTest, host::vbOKOnly, std::string(kErrorTitle));
    return;
  }
  const int source = numberAnswer(host::InputBox(kSourcePrompt, kSourceTitle, kSourceDefault));  // 3.
  if (source < 1 || source > static_cast<int>(kSources.size())) {
    host::MsgBox(kBadSource, host::vbOKOnly, std::string(kErrorTitle));
    return;
  }
  const std::string sourceName(kSources[static_cast<std::size_t>(source - 1)]);
  const int current = layout::currentTest(book);  // 4.

  app.ScreenUpdating(false);  // 5.
  host::Worksheet& report = layout::sheet(book, layout::kReport);
  report.Select();
  report.Cells().Delete();

  const int endRow =  // 6.
      copyStudents(layout::sheet(book, sourceName), report, earlier, current, layout::lastNameRow(book));
  for (int col : {kEarlierRankCol, kCurrentRankCol}) rankColumn(app, report, col, endRow);  // 7.
  report.Cells(layout::kHeadingRow, kScoreChangeCol).Value(kScoreChangeHeading);            // 8.
  report.Cells(layout::kHeadingRow, kRankChangeCol).Value(kRankChangeHeading);

  // 9. From here to the end a failing step is skipped silently.
  changeColumns(report, endRow);           // 10.
  riseAndFallCounts(app, report, endRow);  // 11.
  writeTitle(book, report, sourceName);    // 12.
  layOut(app, book, report);               // 13.
  askAndPrint(app);
}

// Copies number, name and the two tests' scores row by row from the heading
// row down to the last name, as values; a student below an empty row of
// the class list is compared like the others.
int clsZXAnalyse::copyStudents(host::Worksheet& source, host::Worksheet& report, int earlier, int current,
                               int lastName) {
  for (int r = layout::kHeadingRow; r <= lastName; ++r)
    for (auto [from, to] : {std::pair{layout::kNumberCol, layout::kNumberCol},
                            {layout::kNameCol, layout::kNameCol},
                            {layout::scoreCol(earlier), kEarlierCol},
                            {layout::scoreCol(current), kCurrentCol}})
      report.Cells(r, to).StoreValue(source.Cells(r, from).Value());
  return std::max(lastName, layout::kHeadingRow) + 1;
}

// The rank of the column on the left among the students, frozen to values.
void clsZXAnalyse::rankColumn(host::Application& app, host::Worksheet& report, int col, int endRow) {
  report.Cells(layout::kHeadingRow, col).Value(kRankHeading);
  report.Cells(layout::kFirstStudentRow, col).Select();
  app.ActiveCell().FormulaR1C1(fmt::format("=RANK(RC[-1],R{}C[-1]:R{}C[-1])", layout::kFirstStudentRow, endRow - 1));
  report.Range(report.Cells(layout::kFirstStudentRow, col), report.Cells(endRow - 1, col)).Select();
  app.Selection().range().FillDown();
  freezeSelection(app);
  // An empty row of the class list holds no student: no rank is shown there.
  for (int r = layout::kFirstStudentRow; r < endRow; ++r)
    if (isEmptyCell(report.Cells(r, layout::kNameCol))) report.Cells(r, col).ClearContents();
}

// Score change E - C and rank change D - F, computed here; a change that
// cannot be computed (a text or an error in the cells) stays empty.
void clsZXAnalyse::changeColumns(host::Worksheet& report, int endRow) {
  for (int r = layout::kFirstStudentRow; r < endRow; ++r) {
    if (isEmptyCell(report.Cells(r, layout::kNameCol))) continue;  // no student in the row
    frame::skipErrors([&] {
      report.Cells(r, kScoreChangeCol)
          .Value(subtract(report.Cells(r, kCurrentCol).Value(), report.Cells(r, kEarlierCol).Value()));
    });
    frame::skipErrors([&] {
      report.Cells(r, kRankChangeCol)
          .Value(subtract(report.Cells(r, kEarlierRankCol).Value(), report.Cells(r, kCurrentRankCol).Value()));
    });
  }
}

// How many students rose (row L) and fell (row L + 1), by score and by rank.
void clsZXAnalyse::riseAndFallCounts(host::Application& app, host::Worksheet& report, int endRow) {
  const int rising = endRow;
  const int falling = endRow + 1;
  auto counts = [&](int row) {
    return report.Range(report.Cells(row, kScoreChangeCol), report.Cells(row, kRankChangeCol));
  };
  auto countIf = [&](const char* criterion) {
    return fmt::format("=COUNTIF(R{}C:R{}C,\"{}\")", layout::kFirstStudentRow, endRow - 1, criterion);
  };
  frame::skipErrors([&] { report.Cells(rising, kCurrentRankCol).Value(kRisingLabel); });
  frame::skipErrors([&] { report.Cells(falling, kCurrentRankCol).Value(kFallingLabel); });
  frame::skipErrors([&] { counts(rising).FormulaR1C1(countIf(">0")); });
  frame::skipErrors([&] { counts(falling).FormulaR1C1(countIf("<0")); });
  frame::skipErrors(
      [&] { report.Range(report.Cells(rising, kScoreChangeCol), report.Cells(falling, kRankChangeCol)).Select(); });
  frame::skipErrors([&] { app.Selection().range().Copy(); });
  frame::skipErrors([&] { app.Selection().range().PasteSpecial(kPasteValuesOnly); });
  frame::skipErrors([&] { app.CutCopyMode(false); });
}

// "{class}{subject}{earlier}与{current}（{sheet}）对比跟踪分析" in A1.
void clsZXAnalyse::writeTitle(host::Workbook& book, host::Worksheet& report, const std::string& sourceName) {
  frame::skipErrors([&] { report.Range(kTitleCell).Select(); });
  frame::skipErrors([&] {
    host::Worksheet& settings = layout::settings(book);
    const std::string title = convert::valueText(settings.Range(layout::kClass).Value()) +
                              convert::valueText(settings.Range(layout::kSubject).Value()) +
                              convert::valueText(report.Cells(layout::kHeadingRow, kEarlierCol).Value()) + "与" +
                              convert::valueText(report.Cells(layout::kHeadingRow, kCurrentCol).Value()) + "（" +
                              sourceName + "）对比跟踪分析";
    report.Range(kTitleCell).Value(title);
  });
}

// Centred, wrapped, boxed cells in a small font, the page set up for A4, and
// a bold title centred across the table.
void clsZXAnalyse::layOut(host::Application& app, host::Workbook& book, host::Worksheet& report) {
  using namespace host;
  auto selection = [&] { return app.Selection().range(); };
  frame::skipErrors([&] {  // 1.
    report.Range(fmt::format("A{}:{}{}", layout::kHeadingRow, kTableRight, layout::lastStudentRow(book) + 2)).Select();
  });
  frame::skipErrors([&] { selection().HorizontalAlignment(xlCenter); });
  frame::skipErrors([&] { selection().VerticalAlignment(xlCenter); });
  frame::skipErrors([&] { selection().WrapText(true); });

  frame::skipErrors([&] { frame::boxTable(selection(), frame::skipStep); });  // 2.

  frame::skipErrors([&] { selection().Font().Name(kFontName); });  // 3.
  frame::skipErrors([&] { selection().Font().Size(kTableFontSize); });

  frame::setReportPage(app, report.PageSetup(), {}, frame::skipStep);  // 4.

  frame::skipErrors([&] { report.Range(fmt::format("A1:{}1", kTableRight)).Select(); });  // 5.
  frame::skipErrors([&] { selection().HorizontalAlignment(xlCenterAcrossSelection); });
  frame::skipErrors([&] { selection().Font().Name(kFontName); });
  frame::skipErrors([&] { selection().Font().Bold(true); });
  frame::skipErrors([&] { selection().Font().Size(kTitleFontSize); });

  frame::skipErrors([&] { report.Range(kTitleCell).Select(); });  // 6.
  app.ScreenUpdating(true);
}

// Whether to shrink the table onto one page, and whether to print it now;
// the printed file is named after the comparison, not the Report sheet.
void clsZXAnalyse::askAndPrint(host::Application& app) {
  frame::skipErrors([&] { frame::askFitToOnePage(app, frame::skipStep); });  // 7.
  frame::skipErrors([&] { frame::askPrintNow(app, kPrintTitle); });          // 8.
}

}  // namespace tallowin::analysis
