// A small class workbook that follows the layout of the add-in, for the
// set-up commands' tests: the eight sheets with their labels, the Settings
// controls and unlocked input cells, the student count in Settings B2 as the
// workbook keeps it, and the protection the add-in gives its sheets.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/Address.h"
#include "frame/SheetProtection.h"
#include "host/Host.h"
#include "host/ScriptedPrompts.h"
#include "support/host_settings.h"
#include "support/prompt_records.h"

namespace tallowin::engine {
// Values in test failure messages as 1.5, "text", <empty>.
inline void PrintTo(const Value& value, std::ostream* out) { *out << describe(value); }
}  // namespace tallowin::engine

namespace tallowin::setup::fixture {

enum class HostKind {
  Host2003,  // Version "11.0", marker "2k3"
  Host2000,  // Version "9.0", marker "2k"
};

inline host::Settings settingsFor(HostKind kind) {
  return host::settingsForMarker(kind == HostKind::Host2000 ? "2k" : "2k3");
}

// One test row of the Settings sheet as the teacher fills it.
struct TestRow {
  std::string name;
  double full = 150;
  double converted = 100;
};

// The labels of the Overall Statistics sheet, rows 3 to 23 of column A.
inline const std::vector<std::string>& statisticLabels() {
  static const std::vector<std::string> labels{"应考人数", "实考人数",   "平均分",   "最高分", "最低分",   "标准差",
                                               "优秀人数", "优秀率",     "良好人数", "良好率", "中等人数", "中等率",
                                               "及格人数", "及格率",     "低分人数", "低分率", "特低人数", "特低率",
                                               "平均差",   "离差平方和", "全距"};
  return labels;
}

class ClassWorkbook {
 public:
  explicit ClassWorkbook(HostKind kind = HostKind::Host2003)
      : app(settingsFor(kind), host::Services{.prompts = prompts}), running(app) {
    settings.Range("G2").Value(kind == HostKind::Host2000 ? "2k" : "2k3");
    buildSettings();
    buildScoreSheets();
    buildOverallStatistics();
    buildGrowthChart();
    settings.Select();
  }

  std::shared_ptr<host::ScriptedPrompts> prompts = std::make_shared<host::ScriptedPrompts>();
  host::Application app;
  host::RunningApplication running;
  host::Workbook& book = app.Workbooks().Add("班级.xlsx");
  host::Worksheet& settings = book.addSheet("设置");
  host::Worksheet& raw = book.addSheet("试卷分");
  host::Worksheet& converted = book.addSheet("折算分");
  host::Worksheet& standard = book.addSheet("标准分");
  host::Worksheet& rank = book.addSheet("学科名次");
  host::Worksheet& stats = book.addSheet("整体统计");
  host::Worksheet& chart = book.addSheet("成长图");
  host::Worksheet& report = book.addSheet("报表");

  host::Shape& confirmButton() { return settings.Control("btnAddTestOK"); }
  host::Shape& testDropDown() { return settings.Shapes()("Drop Down 12"); }
  std::string sheetPassword() const { return app.settings().sheetPassword().reveal(); }

  // ---- filling, while the sheets are not protected ----

  // D5 the class, F5 the subject, B5 and J5 the free texts of every title.
  void header(std::string_view className, std::string_view subject, std::string_view lead = "",
              std::string_view first = "") {
    settings.Range("D5").StoreValue(host::Variant(className));
    settings.Range("F5").StoreValue(host::Variant(subject));
    settings.Range("B5").StoreValue(host::Variant(lead));
    settings.Range("J5").StoreValue(host::Variant(first));
  }

  // Test k's row of the test list: its number, name, full mark, converted
  // full mark, ratio and band thresholds, framed as a confirmed test row.
  void testRow(int k, const TestRow& test) {
    const int row = 10 + k;
    settings.Cells(row, 1).Value(k);
    settings.Cells(row, 2).StoreValue(host::Variant(test.name));
    settings.Cells(row, 3).Value(test.full);
    settings.Cells(row, 4).Value(test.converted);
    settings.Cells(row, 5).Value(test.converted / test.full);
    for (int band = 0; band < 6; ++band) settings.Cells(row, 6 + band).Value(test.full * (0.9 - 0.1 * band));
    const host::Range frame = settings.Range(settings.Cells(row, 1), settings.Cells(row, 11));
    frame.Borders(host::xlEdgeBottom).LineStyle(host::xlContinuous);
    frame.Borders(host::xlEdgeBottom).Weight(host::xlMedium);
  }

  // The class list from row 3 of the Raw Score sheet: numbers 1, 2, … and
  // the names; an empty name leaves its row empty.
  void students(const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (names[i].empty()) continue;
      const int row = 3 + static_cast<int>(i);
      raw.Cells(row, 1).Value(static_cast<int>(i) + 1);
      raw.Cells(row, 2).StoreValue(host::Variant(names[i]));
    }
  }

  // A class after some tests of a term: tests 1..n in the list, each with
  // its name in the heading rows, marks, converted and standard scores,
  // ranks and statistics, the entry rule on its marks, and a comparison on
  // the Report sheet. Test k's marks are 60 + k + the student's index.
  void usedTerm(const std::vector<TestRow>& tests, const std::vector<std::string>& names) {
    header("初二(3)班", "语文", "第一中学", "2024学年");
    settings.Range("H5").StoreValue(host::Variant("王老师"));
    students(names);
    const int last = 2 + static_cast<int>(names.size());
    raw.Range("A1").Value("第一中学初二(3)班语文科成绩登记表");
    for (host::Worksheet* sheet : {&converted, &standard, &rank}) {
      sheet->Range("A1").Value("标题");
      for (int r = 2; r <= last; ++r)
        for (int c = 1; c <= 2; ++c) sheet->Cells(r, c).Value(raw.Cells(r, c).Value());
    }
    for (int k = 1; k <= static_cast<int>(tests.size()); ++k) {
      const TestRow& test = tests[static_cast<std::size_t>(k - 1)];
      testRow(k, test);
      for (host::Worksheet* sheet : {&raw, &converted, &standard})
        sheet->Cells(2, k + 2).StoreValue(host::Variant(test.name));
      rank.Cells(2, 2 * k + 1).StoreValue(host::Variant(test.name));
      rank.Cells(2, 2 * k + 2).Value("名次");
      stats.Cells(2, k + 2).StoreValue(host::Variant(test.name));
      for (int r = 3; r <= 23; ++r) stats.Cells(r, k + 2).Value(r * 10 + k);
      for (int r = 3; r <= last; ++r) {
        const double mark = 60 + k + (r - 3);
        raw.Cells(r, k + 2).Value(mark);
        converted.Cells(r, k + 2).Value(mark * test.converted / test.full);
        standard.Cells(r, k + 2).Value(mark / 10);
        rank.Cells(r, 2 * k + 1).Value(mark);
        rank.Cells(r, 2 * k + 2).Value(last - r + 1);
      }
      const host::Range marks = raw.Range(raw.Cells(3, k + 2), raw.Cells(last, k + 2));
      marks.Validation().Add({.Type = host::xlValidateDecimal,
                              .AlertStyle = host::xlValidAlertWarning,
                              .Operator = host::xlBetween,
                              .Formula1 = "0",
                              .Formula2 = fmt::format("{}", test.full)});
      marks.Validation().ErrorTitle("成绩无效");
    }
    settings.Range("D2").Value(static_cast<int>(tests.size()));
    testDropDown().ListFillRange("$B$11:$B$" + std::to_string(10 + tests.size()));
    report.Range("A1").Value("跟踪对比分析");
    report.Range("A1").Font().Bold(true);
    report.Range("B3:D5").Value(7);
    report.Range("B3:D5").NumberFormat("0.00");
    report.Columns(2).ColumnWidth(20);
  }

  // Protects the Settings, Overall Statistics and Growth Chart sheets as the
  // add-in does, per the workbook's marker.
  void protect() {
    layout::protectSettings(book);
    layout::protectOverallStatistics(book);
    layout::protectGrowthChart(book);
  }

 private:
  void buildSettings() {
    settings.Range("A1").Value("基本设置");
    settings.Range("A2").Value("学生人数");
    settings.Range("B2").Value("=COUNTA(试卷分!B3:B999)");
    const char* labels[] = {"学校", "班级", "科目", "教师", "学期"};
    for (int i = 0; i < 5; ++i) settings.Cells(5, 1 + 2 * i).Value(labels[i]);
    const char* headings[] = {"序号", "考试名称", "分制", "折算分", "折算比例", "优秀",
                              "良好", "中等",     "及格", "低分",   "特低"};
    for (int c = 1; c <= 11; ++c) settings.Cells(10, c).Value(headings[c - 1]);
    for (const char* cell : {"B5", "D5", "F5", "H5", "J5", "H2", "I2"}) settings.Range(cell).Locked(false);
    settings.Range("B11:K40").Locked(false);
    settings.Shapes().addCommandButton("btnAddTestOK", "确定", {.left = 400, .top = 120, .width = 60, .height = 24});
    settings.Shapes().addDropDown("Drop Down 12", {.left = 400, .top = 20, .width = 100, .height = 20});
    confirmButton().Visible(false);
    testDropDown().ListFillRange("$B$11:$B$11");
  }

  void buildScoreSheets() {
    raw.Range("A2").Value("学号");
    raw.Range("B2").Value("姓名");
    for (host::Worksheet* sheet : {&raw, &converted, &standard, &rank}) {
      sheet->Range("A2:B2").Font().Bold(true);
      sheet->Range("C3:C999").NumberFormat("0.0");
    }
  }

  void buildOverallStatistics() {
    stats.Range("A2").Value("项目");
    const std::vector<std::string>& labels = statisticLabels();
    for (std::size_t i = 0; i < labels.size(); ++i) {
      stats.Cells(3 + static_cast<int>(i), 1).StoreValue(host::Variant(labels[i]));
      stats.Cells(3 + static_cast<int>(i), 2).Value(i % 2 == 0 ? "人" : "分");
    }
    stats.Range("A1").Locked(false);
    stats.Range("C2:IV23").Locked(false);
  }

  void buildGrowthChart() {
    chart.Range("A2").Value(1);
    chart.Range("B29").Value("试卷分");
    for (const char* cell : {"F1", "A2", "B29"}) chart.Range(cell).Locked(false);
  }
};

// Everything a command could change on a sheet, as text, so that a test can
// tell that a sheet was left as it was: every stored cell with its formula or
// value and its format, the row and column settings, the protection, the
// validation rules and the shapes.
inline std::string describeSheet(host::Worksheet& sheet) {
  const engine::Sheet& cells = sheet.engine();
  const host::SheetProtection& p = sheet.protection();
  std::string out =
      fmt::format("[{}] protected {}{}{} allow {}{}{}{}\n", sheet.Name(), p.contents, p.drawingObjects, p.scenarios,
                  p.allowFormattingCells, p.allowFormattingColumns, p.allowFormattingRows, p.allowInsertingColumns);
  cells.forEachCell(engine::Area{1, 1, engine::kMaxRows, engine::kMaxCols},
                    [&](engine::CellPos pos, const engine::Cell& cell) {
                      const auto formula = cells.formulaText(pos, engine::Notation::A1);
                      out += fmt::format("{} {} style={}\n", engine::formatA1(engine::Area::cell(pos), false),
                                         formula ? *formula : engine::describe(cell.value), cell.style);
                    });
  for (const auto& [row, info] : cells.rowInfo())
    out += fmt::format("row {} hidden={} style={}\n", row, info.hidden, info.style);
  for (const auto& [col, info] : cells.columnInfo())
    out += fmt::format("col {} width={} style={}\n", col, info.width.value_or(0), info.style);
  for (const host::ValidationRule& rule : sheet.validations().rules())
    out +=
        fmt::format("rule {} {} {}\n", engine::formatAddress(rule.areas, false), rule.formula2.text, rule.errorTitle);
  for (int i = 1; i <= sheet.Shapes().Count(); ++i) {
    host::Shape& shape = sheet.Shapes()(i);
    out += fmt::format("shape {} visible={}", shape.Name(), shape.Visible());
    if (shape.kind() == host::ShapeKind::DropDown) out += " list=" + shape.ListFillRange();
    out += "\n";
  }
  return out;
}

inline std::string describeWorkbook(host::Workbook& book) {
  std::string out;
  for (const auto& sheet : book.sheetList()) out += describeSheet(*sheet);
  return out;
}

// True when no cell of the sheet holds a value or a formula (formats may stay).
inline bool holdsNoValues(const host::Worksheet& sheet) {
  bool none = true;
  sheet.engine().forEachCell(engine::Area{1, 1, engine::kMaxRows, engine::kMaxCols},
                             [&](engine::CellPos, const engine::Cell& cell) { none = none && !cell.hasContent(); });
  return none;
}

}  // namespace tallowin::setup::fixture
