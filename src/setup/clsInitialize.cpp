#include "setup/clsInitialize.h"

#include <array>
#include <string>
#include <string_view>

#include "frame/Convert.h"
#include "frame/LayoutCells.h"
#include "frame/MarkRule.h"
#include "host/Host.h"

namespace tallowin::setup {
namespace {

constexpr const char* kHeaderMissing = "请将“设置”表中的“班级”、“科目”等信息填写好。";
constexpr const char* kFirstTestMissing = "第一次考试信息未填好。请把“考试名称”、“分制”和“折算分”填写好。";
constexpr const char* kClassListMissing = "请先在“试卷分”工作表中输入学生的学号、姓名等信息。";
constexpr const char* kNotNumeric = "“分制”或“折算分”不是数值型的，请修改。";
constexpr const char* kWarningTitle = "警告";
constexpr const char* kSortPrompt = "为了在输入成绩时快速找到相应学生，建议按学生姓名排序。若不需要排序，请点“否”。";
constexpr const char* kDoneMessage = "OK！所有表中的基础数据都已填写好。";

// The sheets that carry a title in A1, in the order they are written, and
// whether their C2 takes the first test's name.
struct TitledSheet {
  std::string_view sheet;
  std::string_view ending;
  bool takesTestName;
};
constexpr std::array<TitledSheet, 5> kTitledSheets{{
    {layout::kRawScore, layout::kRawScoreTitle, true},
    {layout::kConvertedScore, layout::kConvertedTitle, true},
    {layout::kStandardScore, layout::kStandardTitle, true},
    {layout::kOverallStatistics, layout::kOverallTitle, true},
    {layout::kSubjectRank, layout::kSubjectRankTitle, false},
}};

// The sheets that list the class as the Raw Score sheet does.
constexpr std::array<std::string_view, 3> kClassListCopies{layout::kConvertedScore, layout::kStandardScore,
                                                           layout::kSubjectRank};

// A cell the teacher has not filled: empty, or the empty text.
bool isBlank(const host::Range& cell) { return cell.Value() == host::Variant(""); }

// The converted full mark over the full mark. A full mark of 0 cannot be
// divided by; the host's division error ends the command.
double conversionRatio(double convertedFull, double full) {
  if (full == 0) throw host::Error(host::kDivisionByZero, "除数为零：第一次考试的“分制”为 0，无法计算折算比例。");
  return convertedFull / full;
}

// Copies the numbers and names of the Raw Score sheet, the headings of row 2
// first, to the other per-student sheets, row for row down to row `last`,
// so that a student stays in the same row on all four. The values are
// copied as they are, so a number kept as text ("007") stays text, and an
// empty row in the list stays empty on every sheet.
void copyClassList(host::Workbook& book, int last) {
  host::Worksheet& raw = layout::sheet(book, layout::kRawScore);
  for (std::string_view name : kClassListCopies) {
    host::Worksheet& copy = layout::sheet(book, name);
    for (int r = layout::kHeadingRow; r <= last; ++r)
      for (int col : {layout::kNumberCol, layout::kNameCol}) copy.Cells(r, col).StoreValue(raw.Cells(r, col).Value());
  }
}

// Sorts the student rows 3 to `last` of a per-student sheet by name, in
// pinyin order, row 2 staying as the header. Whole rows move: number, name
// and every mark, score and rank stay together.
void sortByName(host::Worksheet& sheet, int last) {
  sheet.Range(sheet.Rows(layout::kHeadingRow), sheet.Rows(last))
      .Sort({.Key1 = sheet.Cells(layout::kFirstStudentRow, layout::kNameCol).Address(false, false),
             .Order1 = host::xlAscending,
             .Header = host::xlYes,
             .OrderCustom = 1,
             .MatchCase = false,
             .Orientation = host::xlTopToBottom,
             .SortMethod = host::xlPinYin});
}

}  // namespace

void clsInitialize::Initialize() {
  host::Application& app = host::attach();
  host::Workbook& book = app.ActiveWorkbook();
  host::Worksheet& settings = layout::settings(book);
  host::Worksheet& raw = layout::sheet(book, layout::kRawScore);

  if (isBlank(settings.Range(layout::kClass)) || isBlank(settings.Range(layout::kSubject))) {  // 1.
    host::MsgBox(kHeaderMissing);
    return;
  }
  const int row = layout::testRow(1);
  const host::Range testName = settings.Cells(row, layout::kTestNameCol);
  const host::Range fullMark = settings.Cells(row, layout::kFullMarkCol);
  const host::Range convertedFull = settings.Cells(row, layout::kConvertedFullCol);
  if (isBlank(testName) || isBlank(fullMark) || isBlank(convertedFull)) {  // 2.
    host::MsgBox(kFirstTestMissing);
    return;
  }
  if (isBlank(raw.Cells(layout::kFirstStudentRow, layout::kNameCol))) {  // 3.
    host::MsgBox(kClassListMissing);
    return;
  }
  settings.Select();  // 4.
  if (!app.IsNumber(fullMark) || !app.IsNumber(convertedFull)) {
    host::MsgBox(kNotNumeric, host::vbExclamation, std::string(kWarningTitle));
    return;
  }

  const double full = fullMark.Value().asNumber();  // 5.
  settings.Cells(row, layout::kRatioCol)
      .Value(convert::roundHalfEven(conversionRatio(convertedFull.Value().asNumber(), full), 4));

  const std::string head = layout::title(book, "");  // 6.
  const host::Variant firstTest = testName.Value();
  for (const TitledSheet& titled : kTitledSheets) {
    host::Worksheet& sheet = layout::sheet(book, titled.sheet);
    sheet.Cells(layout::kTitleRow, 1).StoreValue(host::Variant(head + std::string(titled.ending)));
    if (titled.takesTestName) sheet.Cells(layout::kHeadingRow, layout::scoreCol(1)).StoreValue(firstTest);
  }
  layout::sheet(book, layout::kGrowthChart)
      .Range(layout::kChartTitleCell)
      .StoreValue(host::Variant(convert::valueText(settings.Range(layout::kClass).Value()) +
                                convert::valueText(settings.Range(layout::kSubject).Value()) +
                                std::string(layout::kGrowthChartTitle)));

  copyClassList(book, layout::lastNameRow(book));  // 7.

  const int last = layout::lastStudentRow(book);  // 8.

  raw.Select();  // 9.
  raw.Range(raw.Cells(layout::kFirstStudentRow, layout::scoreCol(1)), raw.Cells(last, layout::scoreCol(1))).Select();
  layout::putMarkRule(app.Selection().range(), full);

  if (host::MsgBox(kSortPrompt, host::vbYesNo) == host::vbYes) {  // 10.
    // 11. The converted and standard scores and the ranks of earlier runs
    // must move with their students. The four sheets list the same names
    // row for row, and the sort keeps equal names in their order, so one
    // sort by name on each sheet moves every sheet's rows alike.
    copyClassList(book, last);
    sortByName(raw, last);
    for (std::string_view name : kClassListCopies) sortByName(layout::sheet(book, name), last);
  }

  raw.Cells(layout::kFirstStudentRow, layout::scoreCol(1)).Select();  // 12.
  settings.Select();
  host::MsgBox(kDoneMessage);  // 13.
}

}  // namespace tallowin::setup
