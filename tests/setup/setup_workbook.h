// The class workbook for the set-up commands' tests: the prepared workbook
// on a host of either version, its sheets left unprotected for the test to
// fill in (protect() protects them again as the add-in does), and a term
// of tests filled in as a teacher leaves it.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/Address.h"
#include "frame/SheetProtection.h"
#include "host/Host.h"
#include "support/class_workbook.h"
#include "support/host_settings.h"
#include "support/prompt_records.h"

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

class SetupWorkbook : public testing::ClassWorkbook {
 public:
  explicit SetupWorkbook(HostKind kind = HostKind::Host2003) : testing::ClassWorkbook(settingsFor(kind)) {
    layout::unprotectSettings(book);
    layout::unprotectOverallStatistics(book);
    layout::unprotectGrowthChart(book);
  }

  // The class list from row 3 of the Raw Score sheet: numbers 1, 2, … and
  // the names; an empty name leaves its row empty.
  void students(const std::vector<std::string>& names) { writeClassList(names, {layout::kRawScore}); }

  // Test k's row of the test list, framed as a confirmed test row.
  void testRow(int k, const TestRow& test) {
    testing::ClassTest row{.name = test.name, .fullMark = test.full, .convertedFull = test.converted};
    for (std::size_t band = 0; band < row.bands.size(); ++band)
      row.bands[band] = test.full * (0.9 - 0.1 * static_cast<double>(band));
    writeTestRow(k, row);
  }

  // A class after some tests of a term: tests 1..n in the list, each with
  // its name in the heading rows, marks, converted and standard scores,
  // ranks and statistics, the entry rule on its marks, and a comparison on
  // the Report sheet. Test k's marks are 60 + k + the student's index,
  // shown with one decimal.
  void usedTerm(const std::vector<TestRow>& tests, const std::vector<std::string>& names) {
    header("初二(3)班", "语文", "第一中学", "2024学年");
    settings().Range(layout::kHeaderH5).StoreValue(host::Variant("王老师"));
    writeClassList(names);
    const int last = layout::lastStudentRow(static_cast<int>(names.size()));
    raw().Range("A1").Value("第一中学初二(3)班语文科成绩登记表");
    for (host::Worksheet* sheet : {&converted(), &standard(), &ranks()}) sheet->Range("A1").Value("标题");
    raw().Range("C3:C999").NumberFormat("0.0");
    for (int k = 1; k <= static_cast<int>(tests.size()); ++k) {
      const TestRow& test = tests[static_cast<std::size_t>(k - 1)];
      testRow(k, test);
      nameTestColumns(k, test.name);
      for (int r = 3; r <= 23; ++r) stats().Cells(r, k + 2).Value(r * 10 + k);
      for (int r = 3; r <= last; ++r) {
        const double mark = 60 + k + (r - 3);
        raw().Cells(r, k + 2).Value(mark);
        converted().Cells(r, k + 2).Value(mark * test.converted / test.full);
        standard().Cells(r, k + 2).Value(mark / 10);
        ranks().Cells(r, 2 * k + 1).Value(mark);
        ranks().Cells(r, 2 * k + 2).Value(last - r + 1);
      }
      const host::Range marks = raw().Range(raw().Cells(3, k + 2), raw().Cells(last, k + 2));
      marks.Validation().Add({.Type = host::xlValidateDecimal,
                              .AlertStyle = host::xlValidAlertWarning,
                              .Operator = host::xlBetween,
                              .Formula1 = "0",
                              .Formula2 = fmt::format("{}", test.full)});
      marks.Validation().ErrorTitle("成绩无效");
    }
    setCurrentTest(static_cast<int>(tests.size()));
    report().Range("A1").Value("跟踪对比分析");
    report().Range("A1").Font().Bold(true);
    report().Range("B3:D5").Value(7);
    report().Range("B3:D5").NumberFormat("0.00");
    report().Columns(2).ColumnWidth(20);
  }

  // Protects the Settings, Overall Statistics and Growth Chart sheets as the
  // add-in does, per the workbook's marker.
  void protect() {
    layout::protectSettings(book);
    layout::protectOverallStatistics(book);
    layout::protectGrowthChart(book);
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
