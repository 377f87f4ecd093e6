#include "testlist/clsAddTest.h"

#include <array>
#include <optional>
#include <string>

#include "frame/Convert.h"
#include "frame/LayoutCells.h"
#include "frame/MarkRule.h"
#include "frame/SheetProtection.h"
#include "host/Host.h"
#include "testlist/Messages.h"

namespace tallowin::testlist {
namespace {

// One line of a frame; every line is continuous and of the frame's colour.
struct FrameLine {
  host::XlBordersIndex edge;
  host::XlBorderWeight weight;
};

// A row of the test list on the Settings sheet, columns A to K.
constexpr int kTestRowColour = 31;
constexpr std::array<FrameLine, 5> kTestRowFrame{{
    {host::xlEdgeLeft, host::xlMedium},
    {host::xlEdgeTop, host::xlThin},
    {host::xlEdgeBottom, host::xlMedium},
    {host::xlEdgeRight, host::xlMedium},
    {host::xlInsideVertical, host::xlThin},
}};

// The Overall Statistics table, from A2 to the new test's column.
constexpr int kStatisticsColour = 14;
constexpr std::array<FrameLine, 6> kStatisticsFrame{{
    {host::xlEdgeLeft, host::xlThin},
    {host::xlEdgeTop, host::xlMedium},
    {host::xlEdgeBottom, host::xlMedium},
    {host::xlEdgeRight, host::xlMedium},
    {host::xlInsideHorizontal, host::xlThin},
    {host::xlInsideVertical, host::xlThin},
}};

template <std::size_t N>
void drawFrame(const host::Range& cells, const std::array<FrameLine, N>& lines, int colour) {
  for (const FrameLine& line : lines) {
    const host::Border border = cells.Borders(line.edge);
    border.LineStyle(host::xlContinuous);
    border.Weight(line.weight);
    border.ColorIndex(colour);
  }
}

// A cell compared with 0 as the confirmation compares its three required
// cells: an empty cell (or the empty text), the number 0 and False equal 0;
// any other text equals no number. An error value cannot be compared.
bool equalsZero(const host::Variant& value) {
  switch (value.kind()) {
    case host::ValueKind::Empty: return true;
    case host::ValueKind::Number: return value.asNumber() == 0.0;
    case host::ValueKind::Text: return value.asText().empty();
    case host::ValueKind::Boolean: return !value.asBoolean();
    case host::ValueKind::Error: break;
  }
  throw convert::errorValueMismatch(value);
}

// n of the answer to "which test": the number at its start, rounded halves to
// even; nullopt for a number too large for a 16-bit integer, which names no
// test either.
std::optional<int> answeredTestNumber(const std::string& answer) {
  try {
    return convert::toInt16(convert::leadingNumber(answer));
  } catch (const host::Error& error) {
    if (error.number() != host::kOverflow) throw;
    return std::nullopt;
  }
}

// Keeps Settings D2 on an existing test after test `deleted` of `before`
// tests went: a later current test moves down with its row, and a deleted
// last test gives way to the new last one. Anything but a number is left.
void keepCurrentTest(host::Worksheet& settings, int deleted, int before) {
  const host::Range cell = settings.Range(layout::kCurrentTest);
  const host::Variant current = cell.Value();
  if (!current.isNumber()) return;
  const double k = current.asNumber();
  if (k > deleted)
    cell.Value(k - 1);
  else if (k == deleted && deleted == before)
    cell.Value(before - 1);
}

// True while a test added is waiting for its confirmation: the confirm
// button shows from the pending row's opening to its confirmation. The
// pending row is framed and numbered like a test, yet it is none.
bool isTestPending(host::Worksheet& settings) { return settings.Control(layout::kConfirmButton).Visible(); }

}  // namespace

void clsAddTest::AddTest() {
  host::Application& app = host::attach();
  host::Workbook& book = app.ActiveWorkbook();
  host::Worksheet& settings = layout::settings(book);

  settings.Select();  // 1.
  if (isTestPending(settings)) {
    host::MsgBox(text::kStillPending);
    return;
  }

  app.ScreenUpdating(false);  // 2.
  layout::unprotectSettings(book);

  const int r = layout::kFirstTestRow + layout::countTests(book);         // 3.
  settings.Rows(r).Insert(host::xlShiftDown);                             // 4.
  settings.Cells(r, layout::kTestNumberCol).Value(layout::testOfRow(r));  // 5.

  settings.Range(settings.Cells(r, layout::kTestNumberCol), settings.Cells(r, layout::kLastTestCol)).Select();  // 6.
  drawFrame(app.Selection().range(), kTestRowFrame, kTestRowColour);

  settings.Range(layout::kPendingTestRow).Value(r);        // 7.
  settings.Control(layout::kConfirmButton).Visible(true);  // 8.
  settings.Cells(r, layout::kTestNameCol).Select();        // 9.
  layout::protectSettings(book);                           // 10.
  app.ScreenUpdating(true);
}

void clsAddTest::AddTestOK() {
  host::Application& app = host::attach();
  host::Workbook& book = app.ActiveWorkbook();
  // Started from the button, so the active sheet is the Settings sheet.
  host::Worksheet& sheet = app.ActiveSheet();
  const int r = convert::toInt16(sheet.Range(layout::kPendingTestRow).Value());
  const host::Range name = sheet.Cells(r, layout::kTestNameCol);
  const host::Range full = sheet.Cells(r, layout::kFullMarkCol);
  const host::Range converted = sheet.Cells(r, layout::kConvertedFullCol);

  if (equalsZero(name.Value()) || equalsZero(full.Value()) || equalsZero(converted.Value())) {  // 1.
    host::MsgBox(text::kEmptyOrZero, host::vbInformation, text::kWarningTitle);
    return;
  }
  if (!app.IsNumber(full) || !app.IsNumber(converted)) {  // 2.
    host::MsgBox(text::kNotNumeric, host::vbExclamation, text::kWarningTitle);
    return;
  }

  app.ScreenUpdating(false);  // 3.
  layout::unprotectSettings(book);
  const double fullMark = full.Value().asNumber();
  sheet.Cells(r, layout::kRatioCol).Value(convert::roundHalfEven(converted.Value().asNumber() / fullMark, 4));

  host::Worksheet& settings = layout::settings(book);  // 4.
  const std::string testName = convert::valueText(settings.Cells(r, layout::kTestNameCol).Value());
  const int c = layout::scoreCol(layout::testOfRow(r));
  host::Worksheet& raw = layout::sheet(book, layout::kRawScore);
  raw.Cells(layout::kHeadingRow, c).Value(testName);

  raw.Select();  // 5.
  raw.Range(raw.Cells(layout::kFirstStudentRow, c), raw.Cells(layout::lastStudentRow(book), c)).Select();
  layout::putMarkRule(app.Selection().range(), fullMark);
  raw.Cells(layout::kFirstStudentRow, c).Select();

  layout::sheet(book, layout::kConvertedScore).Cells(layout::kHeadingRow, c).Value(testName);  // 6.
  layout::sheet(book, layout::kStandardScore).Cells(layout::kHeadingRow, c).Value(testName);

  // Under "2k" the sheet is protected without the Allow options and must be
  // lifted for the insert and the borders; otherwise they are allowed on it.
  host::Worksheet& stats = layout::sheet(book, layout::kOverallStatistics);
  const bool marker2000 = layout::isMarker2000(book);
  stats.Select();  // 7.
  if (marker2000) layout::unprotectOverallStatistics(book);

  stats.Columns(c).Insert(host::xlShiftToRight);  // 8.
  stats.Cells(layout::kHeadingRow, c).Value(testName);

  const int u = stats.UsedRange().RowsCount();  // 9.
  stats.Range(stats.Cells(layout::kHeadingRow, 1), stats.Cells(u, c)).Select();
  drawFrame(app.Selection().range(), kStatisticsFrame, kStatisticsColour);

  stats.Cells(layout::kFirstStatisticRow, c).Select();  // 10.
  if (marker2000) layout::protectOverallStatistics(book);

  settings.Select();  // 11.
  settings.Shapes()(layout::kTestDropDown).Select();
  app.Selection().shape().ListFillRange(layout::testNameList(r));

  settings.Range(layout::kCurrentTest).Value(layout::testOfRow(r));  // 12.

  settings.Range(layout::kPendingTestRow).ClearContents();  // 13.
  settings.Control(layout::kConfirmButton).Visible(false);
  layout::protectSettings(book);
  settings.Range(layout::kTitleLead).Select();  // B5, the first header field
  app.ScreenUpdating(true);
}

void clsAddTest::DelTest() {
  host::Application& app = host::attach();
  host::Workbook& book = app.ActiveWorkbook();
  host::Worksheet& settings = layout::settings(book);

  // The pending row would count as a test, and deleting a test under it
  // would leave the confirmation nothing to confirm: refused as a second
  // AddTest is.
  settings.Select();
  if (isTestPending(settings)) {
    host::MsgBox(text::kStillPending);
    return;
  }

  const int t = layout::countTests(book);  // 1.
  if (t == 1) {                            // 2.
    host::MsgBox(text::kLastTestLeft);
    return;
  }

  settings.Select();  // 3.
  const std::optional<int> n = answeredTestNumber(host::InputBox(text::kWhichTest, text::kWhichTestTitle));
  if (n && *n < 1) return;  // 4.
  // A number past the list names no test: nothing may be deleted.
  if (!n || *n > t) {
    host::MsgBox(text::kBadTestNumber, host::vbOKOnly, text::kBadTestNumberTitle);
    return;
  }

  const std::string testName = convert::valueText(settings.Cells(layout::testRow(*n), layout::kTestNameCol).Value());
  if (host::MsgBox(text::confirmTestDeletion(testName), host::vbYesNo) != host::vbYes) return;  // 5.

  layout::unprotectSettings(book);  // 6.
  settings.Rows(layout::testRow(*n)).Delete();
  for (int i = 1; i <= t - 1; ++i) settings.Cells(layout::testRow(i), layout::kTestNumberCol).Value(i);
  keepCurrentTest(settings, *n, t);
  settings.Shapes()(layout::kTestDropDown).ListFillRange(layout::testNameList(layout::testRow(t - 1)));
  layout::protectSettings(book);

  for (std::string_view scores : {layout::kRawScore, layout::kConvertedScore, layout::kStandardScore})  // 7.
    layout::sheet(book, scores).Columns(layout::scoreCol(*n)).Delete();

  // The rank column first, so that the second number still names the marks.
  host::Worksheet& ranks = layout::sheet(book, layout::kSubjectRank);  // 8.
  ranks.Columns(layout::rankCol(*n)).Delete();
  ranks.Columns(layout::rankMarkCol(*n)).Delete();

  host::Worksheet& stats = layout::sheet(book, layout::kOverallStatistics);  // 9.
  stats.Select();
  layout::unprotectOverallStatistics(book);
  stats.Columns(layout::scoreCol(*n)).Delete();
  layout::protectOverallStatistics(book);

  settings.Select();  // 10.
  host::MsgBox(text::kTestDeleted, host::vbOKOnly, text::kDeletedTitle);
}

}  // namespace tallowin::testlist
