#pragma once

// The class workbook every command test starts from: the product's own
// prepared workbook (workbook::buildClassWorkbook), so that a test sees the
// labels, formats, controls and protection a teacher's workbook has, on a
// host whose prompts answer from a script. Helpers fill in what a teacher
// would: the class header, the class list, the tests and their marks. Free
// of the test framework, so the benchmarks build the same workbook.
#include <algorithm>
#include <array>
#include <initializer_list>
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
#include "host/UserActions.h"
#include "support/class_list.h"
#include "workbook/ClassWorkbook.h"

namespace tallowin::engine {
// Values in failure messages as 1.5, "text", TRUE, #N/A, <empty>.
inline void PrintTo(const Value& value, std::ostream* out) { *out << describe(value); }
}  // namespace tallowin::engine

namespace tallowin::testing {

// One row of the Settings sheet's test list as the teacher fills it.
struct ClassTest {
  std::string name;  // "" leaves the name cell blank: a gap in the list
  double fullMark = 100;
  double convertedFull = 100;
  std::optional<double> ratio;  // none: convertedFull ÷ fullMark
  std::array<double, 6> bands{90, 80, 70, 60, 50, 40};
};

// A mark as the teacher left it in a cell: a number, a text (an absence
// note, a number typed as text) or nothing.
using Mark = host::Variant;
inline Mark mark(double number) { return Mark(number); }
inline Mark note(std::string_view text) { return Mark(text); }
inline Mark blank() { return Mark(); }

// "学生1", "学生2", …, "学生{count}".
inline std::vector<std::string> numberedStudents(int count, std::string_view stem = "学生") {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back(std::string(stem) + std::to_string(i));
  return names;
}

// The four sheets that hold one student a row.
inline constexpr std::array<std::string_view, 4> kStudentSheets{layout::kRawScore, layout::kConvertedScore,
                                                                layout::kStandardScore, layout::kSubjectRank};

class ClassWorkbook {
 public:
  // Services left empty get none, but for the prompts: the script (a new
  // one unless given), which a wrapper in `services` may stand in front of.
  explicit ClassWorkbook(host::Settings hostSettings = host::Settings(), host::Services services = {},
                         std::shared_ptr<host::ScriptedPrompts> script = std::make_shared<host::ScriptedPrompts>())
      : prompts(std::move(script)), app(std::move(hostSettings), withPrompts(std::move(services), prompts)) {
    workbook::buildClassWorkbook(book);
  }
  ClassWorkbook(const ClassWorkbook&) = delete;
  ClassWorkbook& operator=(const ClassWorkbook&) = delete;

  std::shared_ptr<host::ScriptedPrompts> prompts;
  host::Application app;
  host::RunningApplication running{app};
  host::Workbook& book = app.Workbooks().Add("班级.xlsx");
  host::UserActions user{app};

  host::Worksheet& sheet(std::string_view name) { return book.Worksheets(name); }
  host::Worksheet& settings() { return sheet(layout::kSettings); }
  host::Worksheet& raw() { return sheet(layout::kRawScore); }
  host::Worksheet& converted() { return sheet(layout::kConvertedScore); }
  host::Worksheet& standard() { return sheet(layout::kStandardScore); }
  host::Worksheet& ranks() { return sheet(layout::kSubjectRank); }
  host::Worksheet& stats() { return sheet(layout::kOverallStatistics); }
  host::Worksheet& growth() { return sheet(layout::kGrowthChart); }
  host::Worksheet& report() { return sheet(layout::kReport); }

  std::string sheetPassword() const { return app.settings().sheetPassword().reveal(); }
  std::string chartPassword() const { return app.settings().chartPassword().reveal(); }
  host::Shape& confirmButton() { return settings().Control(layout::kConfirmButton); }
  host::Shape& testDropDown() { return settings().Shapes()(std::string(layout::kTestDropDown)); }

  // ---- the class header ----

  // The Settings sheet's class and subject, and the two free texts that
  // lead every title (J5 first, then B5); empty ones are left empty.
  void header(std::string_view className, std::string_view subject, std::string_view lead = "",
              std::string_view first = "") {
    withSettingsUnprotected([&] {
      host::Worksheet& s = settings();
      s.Range(layout::kClass).StoreValue(host::Variant(className));
      s.Range(layout::kSubject).StoreValue(host::Variant(subject));
      if (!lead.empty()) s.Range(layout::kTitleLead).StoreValue(host::Variant(lead));
      if (!first.empty()) s.Range(layout::kTitleFirst).StoreValue(host::Variant(first));
    });
  }

  // ---- the class list ----

  // Typed by the teacher into the Raw Score sheet, numbers from 1, through
  // the user-edit path (so the workbook's change events see it).
  void typeClassList(std::initializer_list<std::string_view> names) { host::typeClassList(user, raw(), names); }

  // Written on the given sheets, numbers from 1, a name a row from the first
  // student's row; "" leaves its row empty. Settings B2 counts the Raw
  // Score sheet's names by itself.
  void writeClassList(const std::vector<std::string>& names,
                      const std::vector<std::string_view>& sheets = {kStudentSheets.begin(), kStudentSheets.end()}) {
    for (std::string_view name : sheets)
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) continue;
        const int row = layout::kFirstStudentRow + static_cast<int>(i);
        sheet(name).Cells(row, layout::kNumberCol).Value(static_cast<int>(i) + 1);
        sheet(name).Cells(row, layout::kNameCol).StoreValue(host::Variant(names[i]));
      }
  }

  // Students "学生1" to "学生{count}" on the four student sheets.
  void addStudents(int count) { writeClassList(numberedStudents(count)); }

  // ---- tests ----

  // Test k's row of the test list: number, name, full marks, ratio and band
  // thresholds, with the medium line under it that a confirmed row has; the
  // drop-down lists the numbered rows down to it.
  void writeTestRow(int k, const ClassTest& test) {
    const int row = layout::testRow(k);
    withSettingsUnprotected([&] {
      host::Worksheet& s = settings();
      s.Cells(row, layout::kTestNumberCol).Value(k);
      if (test.name.empty())
        s.Cells(row, layout::kTestNameCol).ClearContents();
      else
        s.Cells(row, layout::kTestNameCol).StoreValue(host::Variant(test.name));
      s.Cells(row, layout::kFullMarkCol).Value(test.fullMark);
      s.Cells(row, layout::kConvertedFullCol).Value(test.convertedFull);
      s.Cells(row, layout::kRatioCol).Value(test.ratio.value_or(test.convertedFull / test.fullMark));
      for (int i = 0; i < 6; ++i)
        s.Cells(row, layout::kFirstBandCol + i).Value(test.bands[static_cast<std::size_t>(i)]);
      host::Border frame =
          s.Range(s.Cells(row, layout::kTestNumberCol), s.Cells(row, layout::kLastTestCol)).Borders(host::xlEdgeBottom);
      frame.LineStyle(host::xlContinuous);
      frame.Weight(host::xlMedium);
      const int lastNumbered = layout::kFirstTestRow + layout::countTests(book) - 1;
      testDropDown().ListFillRange(layout::testNameList(std::max(row, lastNumbered)));
    });
  }

  // The next test of the list (after the numbered rows), its name over its
  // columns of the score and statistics sheets, made the current test.
  int addTest(const ClassTest& test) {
    const int k = nextTest();
    writeTestRow(k, test);
    nameTestColumns(k, test.name);
    setCurrentTest(k);
    return k;
  }

  // Test k's name in the heading row of the sheets that have a column for it.
  void nameTestColumns(int k, std::string_view name) {
    const host::Variant text(name);
    for (std::string_view sheetName : {layout::kRawScore, layout::kConvertedScore, layout::kStandardScore})
      sheet(sheetName).Cells(layout::kHeadingRow, layout::scoreCol(k)).StoreValue(text);
    ranks().Cells(layout::kHeadingRow, layout::rankMarkCol(k)).StoreValue(text);
    ranks().Cells(layout::kHeadingRow, layout::rankCol(k)).Value("名次");
    withStatisticsUnprotected([&] { stats().Cells(layout::kHeadingRow, layout::scoreCol(k)).StoreValue(text); });
  }

  // Test k's marks on a sheet (the Raw Score sheet unless told), one a row
  // from `firstRow` down; a blank mark empties its cell.
  void setMarks(int k, const std::vector<Mark>& marks, int firstRow = layout::kFirstStudentRow) {
    setMarksOn(raw(), k, marks, firstRow);
  }
  void setMarksOn(host::Worksheet& on, int k, const std::vector<Mark>& marks, int firstRow = layout::kFirstStudentRow) {
    for (std::size_t i = 0; i < marks.size(); ++i) {
      const host::Range cell = on.Cells(firstRow + static_cast<int>(i), layout::scoreCol(k));
      if (marks[i].isEmpty())
        cell.ClearContents();
      else
        cell.StoreValue(marks[i]);
    }
  }

  void setCurrentTest(int k) {
    withSettingsUnprotected([&] { settings().Range(layout::kCurrentTest).Value(k); });
  }

  // ---- protection ----

  template <class Change>
  void withSettingsUnprotected(Change&& change) {
    const bool wasProtected = settings().ProtectContents();
    if (wasProtected) layout::unprotectSettings(book);
    change();
    if (wasProtected) layout::protectSettings(book);
  }
  template <class Change>
  void withStatisticsUnprotected(Change&& change) {
    const bool wasProtected = stats().ProtectContents();
    if (wasProtected) layout::unprotectOverallStatistics(book);
    change();
    if (wasProtected) layout::protectOverallStatistics(book);
  }

  // The cell's value, for checks: "C3" of a sheet.
  host::Variant at(std::string_view sheetName, std::string_view address) {
    return sheet(sheetName).Range(address).Value();
  }
  host::Variant at(std::string_view sheetName, int row, int col) { return sheet(sheetName).Cells(row, col).Value(); }

 private:
  static host::Services withPrompts(host::Services services, std::shared_ptr<host::ScriptedPrompts> script) {
    if (!services.prompts) services.prompts = std::move(script);
    return services;
  }

  // After the last numbered row of the list; the prepared workbook numbers
  // test 1's row before any test has a name.
  int nextTest() {
    const bool firstUnnamed = settings().Cells(layout::kFirstTestRow, layout::kTestNameCol).Value().isEmpty() &&
                              layout::countTests(book) == 1;
    return firstUnnamed ? 1 : layout::countTests(book) + 1;
  }
};

}  // namespace tallowin::testing
