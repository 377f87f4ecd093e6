#pragma once

// A small class workbook that follows the add-in's layout, built through the
// host as the prepared workbook is: the eight sheets with their titles and
// headings, students, tests and marks, the Settings, Overall Statistics and
// Growth Chart sheets protected as the layout says, and the Growth Chart
// sheet's scroll bar, list box and chart. The prompts answer from a script
// and every box is watched: which cell was selected and whether the screen
// was updating while it showed. Free of the test framework, so the
// benchmarks build the same workbook.
#include <array>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frame/Layout.h"
#include "frame/LayoutCells.h"
#include "frame/SheetProtection.h"
#include "host/Host.h"
#include "host/ScriptedPrompts.h"

namespace tallowin::engine {
// Values in failure messages as 1.5, "text", TRUE, #N/A, <empty>.
inline void PrintTo(const Value& value, std::ostream* out) { *out << describe(value); }
}  // namespace tallowin::engine

namespace tallowin::scores::fixture {

// A mark as the teacher left it in a cell: a number, a text (an absence
// note, a number typed as text) or nothing.
using Mark = host::Variant;
inline Mark mark(double number) { return Mark(number); }
inline Mark note(std::string_view text) { return Mark(text); }
inline Mark blank() { return Mark(); }

// One row of the Settings sheet's test list.
struct TestRow {
  std::string name;
  double fullMark = 100;
  double convertedFull = 100;
  double ratio = 1;  // as the test's set-up stored it: converted full ÷ full, 4 decimals
  std::array<double, 6> bands{90, 80, 70, 60, 50, 40};
};

// A box as it was seen: what it said and the state of the host under it.
struct SeenBox {
  std::string prompt;
  std::string title;
  int flags = 0;
  std::string sheet;  // the active sheet
  std::string cell;   // its active cell, "C5"
  bool screenUpdating = true;
};

// Answers from a script and notes, for each box, the selection and the
// screen updating of the running host.
class WatchingPrompts : public host::Prompts {
 public:
  explicit WatchingPrompts(std::shared_ptr<host::ScriptedPrompts> answers) : answers_(std::move(answers)) {}

  int MsgBox(const std::string& prompt, int flags, const std::optional<std::string>& title) override {
    SeenBox box = look();
    const int answer = answers_->MsgBox(prompt, flags, title);
    box.prompt = prompt;
    box.title = answers_->transcript().back().title;
    box.flags = flags;
    seen.push_back(std::move(box));
    return answer;
  }
  std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) override {
    SeenBox box = look();
    box.prompt = prompt;
    box.title = title;
    seen.push_back(std::move(box));
    return answers_->InputBox(prompt, title, defaultText);
  }

  std::vector<SeenBox> seen;

 private:
  static SeenBox look() {
    SeenBox box;
    host::Application& app = host::attach();
    box.screenUpdating = app.ScreenUpdating();
    if (app.hasActiveWorkbook()) {
      box.sheet = app.ActiveSheet().Name();
      box.cell = app.ActiveCell().Address(false, false);
    }
    return box;
  }

  std::shared_ptr<host::ScriptedPrompts> answers_;
};

class ClassWorkbook {
 public:
  // The Settings G2 marker follows the host's version, as start-up writes it.
  explicit ClassWorkbook(host::Settings hostSettings = host::Settings())
      : app(std::move(hostSettings), host::Services{.prompts = watch}) {
    for (std::string_view name : layout::kSheets) book.addSheet(name);
    buildSettings();
    buildScoreSheets();
    buildOverallStatistics();
    buildGrowthChart();
    layout::protectSettings(book);
    layout::protectOverallStatistics(book);
    layout::protectGrowthChart(book);
    settings().Select();
  }

  std::shared_ptr<host::ScriptedPrompts> prompts = std::make_shared<host::ScriptedPrompts>();
  std::shared_ptr<WatchingPrompts> watch = std::make_shared<WatchingPrompts>(prompts);
  host::Application app;
  host::RunningApplication running{app};
  host::Workbook& book = app.Workbooks().Add("班级.xlsx");

  host::Worksheet& sheet(std::string_view name) { return book.Worksheets(name); }
  host::Worksheet& settings() { return sheet(layout::kSettings); }
  host::Worksheet& raw() { return sheet(layout::kRawScore); }
  host::Worksheet& converted() { return sheet(layout::kConvertedScore); }
  host::Worksheet& standard() { return sheet(layout::kStandardScore); }
  host::Worksheet& ranks() { return sheet(layout::kSubjectRank); }
  host::Worksheet& stats() { return sheet(layout::kOverallStatistics); }
  host::Worksheet& growth() { return sheet(layout::kGrowthChart); }

  // Students "学生1" to "学生{count}", numbered from 1, on the four student
  // sheets; Settings B2 counts them.
  void addStudents(int count) {
    for (int i = 1; i <= count; ++i) {
      const int row = layout::kFirstStudentRow + i - 1;
      for (std::string_view name :
           {layout::kRawScore, layout::kConvertedScore, layout::kStandardScore, layout::kSubjectRank}) {
        sheet(name).Cells(row, layout::kNumberCol).Value(i);
        sheet(name).Cells(row, layout::kNameCol).Value("学生" + std::to_string(i));
      }
    }
    setStudentCount(count);
  }

  // The next test of the list, with its name over its columns.
  int addTest(const TestRow& test) {
    const int k = layout::countTests(book) + 1;
    const int row = layout::testRow(k);
    withSettingsUnprotected([&] {
      host::Worksheet& s = settings();
      s.Cells(row, layout::kTestNumberCol).Value(k);
      s.Cells(row, layout::kTestNameCol).Value(test.name);
      s.Cells(row, layout::kFullMarkCol).Value(test.fullMark);
      s.Cells(row, layout::kConvertedFullCol).Value(test.convertedFull);
      s.Cells(row, layout::kRatioCol).Value(test.ratio);
      for (int i = 0; i < 6; ++i)
        s.Cells(row, layout::kFirstBandCol + i).Value(test.bands[static_cast<std::size_t>(i)]);
      s.Range(layout::kCurrentTest).Value(k);
    });
    for (std::string_view name :
         {layout::kRawScore, layout::kConvertedScore, layout::kStandardScore, layout::kOverallStatistics})
      sheet(name).Cells(layout::kHeadingRow, layout::scoreCol(k)).Value(test.name);
    return k;
  }

  // Test k's raw marks from row `firstRow` down, one a row.
  void setMarks(int k, const std::vector<Mark>& marks, int firstRow = layout::kFirstStudentRow) {
    for (std::size_t i = 0; i < marks.size(); ++i) {
      const host::Range cell = raw().Cells(firstRow + static_cast<int>(i), layout::scoreCol(k));
      if (marks[i].isEmpty())
        cell.ClearContents();
      else
        cell.StoreValue(marks[i]);
    }
  }

  void setCurrentTest(int k) {
    withSettingsUnprotected([&] { settings().Range(layout::kCurrentTest).Value(k); });
  }
  void setStudentCount(int count) {
    withSettingsUnprotected([&] { settings().Range(layout::kStudentCount).Value(count); });
  }

  // The cell's value, for checks: "C3" of a sheet.
  host::Variant at(std::string_view sheetName, std::string_view address) {
    return sheet(sheetName).Range(address).Value();
  }
  host::Variant at(std::string_view sheetName, int row, int col) { return sheet(sheetName).Cells(row, col).Value(); }

  template <class Change>
  void withSettingsUnprotected(Change&& change) {
    layout::unprotectSettings(book);
    change();
    layout::protectSettings(book);
  }

 private:
  void buildSettings() {
    host::Worksheet& s = settings();
    s.Range(layout::kVersionMarker)
        .Value(host::Variant(app.isVersion2000() ? layout::kMarker2000 : layout::kMarker2003));
    s.Range(layout::kStudentCount).Value(0);
    s.Range(layout::kTitleLead).Value("2024学年第一学期");
    s.Range(layout::kClass).Value("初一(3)班");
    s.Range(layout::kSubject).Value("数学");
    s.Range(layout::kTitleFirst).Value("城南中学");
    for (std::string_view cell : layout::kHeaderFields) s.Range(cell).Locked(false);
    s.Range("B11:K40").Locked(false);
    s.Cells(layout::kTestListHeadingRow, layout::kTestNumberCol).Value("序号");
    s.Cells(layout::kTestListHeadingRow, layout::kTestNameCol).Value("考试名称");
    s.Cells(layout::kTestListHeadingRow, layout::kFullMarkCol).Value("分制");
    s.Cells(layout::kTestListHeadingRow, layout::kConvertedFullCol).Value("折算分");
    s.Shapes().addCommandButton(std::string(layout::kConfirmButton), "确定",
                                {.left = 400, .top = 120, .width = 60, .height = 24});
    s.Control(layout::kConfirmButton).Visible(false);
    s.Shapes().addDropDown(std::string(layout::kTestDropDown), {.left = 400, .top = 20, .width = 100, .height = 20});
  }

  void buildScoreSheets() {
    const std::array<std::pair<std::string_view, std::string_view>, 4> titled{{
        {layout::kRawScore, layout::kRawScoreTitle},
        {layout::kConvertedScore, layout::kConvertedTitle},
        {layout::kStandardScore, layout::kStandardTitle},
        {layout::kSubjectRank, layout::kSubjectRankTitle},
    }};
    for (const auto& [name, ending] : titled) {
      sheet(name).Range("A1").Value(layout::title(book, ending));
      sheet(name).Cells(layout::kHeadingRow, layout::kNumberCol).Value("学号");
      sheet(name).Cells(layout::kHeadingRow, layout::kNameCol).Value("姓名");
    }
  }

  void buildOverallStatistics() {
    host::Worksheet& s = stats();
    s.Range("A1").Value(layout::title(book, layout::kOverallTitle));
    for (int row = layout::kFirstStatisticRow; row <= layout::kLastStatisticRow; ++row)
      s.Cells(row, layout::kNumberCol).Value("统计项" + std::to_string(row - 2));
    s.Range("A1").Locked(false);
    s.Range(s.Cells(layout::kHeadingRow, layout::scoreCol(1)), s.Cells(layout::kLastStatisticRow, layout::kLastCol))
        .Locked(false);
  }

  void buildGrowthChart() {
    host::Worksheet& g = growth();
    g.Range(layout::kChartTitleCell).Value("初一(3)班数学" + std::string(layout::kGrowthChartTitle));
    g.Range(layout::kPickedStudent).Value(1);
    g.Range(layout::kChosenSheet).Value(host::Variant(layout::kRawScore));
    for (std::string_view cell : {layout::kChartTitleCell, layout::kPickedStudent, layout::kChosenSheet})
      g.Range(cell).Locked(false);
    g.Shapes().addScrollBar(std::string(layout::kStudentScrollBar),
                            {.left = 10, .top = 40, .width = 16, .height = 300});
    g.Shapes().addListBox(std::string(layout::kStudentListBox), {.left = 30, .top = 40, .width = 80, .height = 300});
    g.Shapes().addChart(std::string(layout::kGrowthChartObject), {.left = 120, .top = 40, .width = 480, .height = 300});
    g.Select();
    book.Names().Add(
        {.Name = std::string(layout::kStudentName), .RefersToR1C1 = "=OFFSET(试卷分!R2C1,成长图!R2C1,0,1,2)"});
    book.Names().Add({.Name = std::string(layout::kMarksName), .RefersToR1C1 = "=OFFSET(学生,,2,,1)"});
    g.ChartObjects(layout::kGrowthChartObject).Chart().SeriesCollection().NewSeries().Values("=成绩");
  }
};

}  // namespace tallowin::scores::fixture
