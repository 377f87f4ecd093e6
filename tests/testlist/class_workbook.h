#pragma once

// A small class workbook laid out as the commands expect it, with scripted
// prompts: the eight sheets, the test list with its controls, the class list
// on the four per-student sheets and the statistics table, protected as the
// prepared workbook is.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "frame/SheetProtection.h"
#include "host/Host.h"
#include "host/ScriptedPrompts.h"
#include "support/host_settings.h"
#include "support/prompt_records.h"

namespace tallowin::testlist::fixture {

// The default sheet password, spelled out so that a test shows the commands
// use the password setting.
inline constexpr const char* kSheetPassword = "=mkpw+358";

struct ClassOptions {
  const char* marker = "2k3";         // Settings G2; "2k" also makes the host the 2000 one
  int tests = 3;                      // tests "第1次" … in Settings rows 11 on, 150 and 100 each
  int currentTest = 0;                // Settings D2; 0: the last test
  std::vector<std::string> students;  // names from row 3; empty: "学生1" … "学生40"
};

// Which sheet and cell holds what, so that a test can say where a value
// went: every per-student sheet marks the cells of test k with numbers of
// its own.
inline double rawMark(int k, int row) { return 100.0 * k + row; }
inline double convertedMark(int k, int row) { return 1000.0 * k + row; }
inline double standardMark(int k, int row) { return 10000.0 * k + row; }
inline double rankMark(int k, int row) { return 100000.0 * k + row; }
inline double statistic(int k, int row) { return 0.5 * k + row; }
inline std::string testName(int k) { return "第" + std::to_string(k) + "次"; }

// The boxes a transcript should hold, each answered by the script; the
// commands here give their input boxes no default text.
using host::messageBox;
inline host::PromptRecord inputBox(std::string prompt, std::string title, std::string answer) {
  return host::inputBox(std::move(prompt), std::move(title), "", std::move(answer));
}

inline host::Settings hostSettings(const ClassOptions& options) { return host::settingsForMarker(options.marker); }

class ClassWorkbook {
 public:
  explicit ClassWorkbook(ClassOptions options = {})
      : options_(withStudents(std::move(options))),
        app(hostSettings(options_), host::Services{.prompts = prompts}),
        book(app.Workbooks().Add("班级.xlsx")),
        settings(book.addSheet("设置")),
        raw(book.addSheet("试卷分")),
        converted(book.addSheet("折算分")),
        standard(book.addSheet("标准分")),
        ranks(book.addSheet("学科名次")),
        stats(book.addSheet("整体统计")),
        chart(book.addSheet("成长图")),
        report(book.addSheet("报表")) {
    buildSettings();
    for (host::Worksheet* sheet : {&raw, &converted, &standard}) buildScoreSheet(*sheet);
    buildSubjectRank();
    buildStatistics();
    settings.Select();
    settings.Range("B5").Select();
  }
  ClassWorkbook(const ClassWorkbook&) = delete;
  ClassWorkbook& operator=(const ClassWorkbook&) = delete;

  int students() const { return static_cast<int>(options_.students.size()); }

  // The Overall Statistics sheet's protection under the workbook's marker.
  void protectStatistics() {
    stats.Protect(layout::overallStatisticsProtection(std::string(options_.marker) == "2k", kSheetPassword));
  }

 private:
  ClassOptions options_;  // first: the application is made from it

 public:
  std::shared_ptr<host::ScriptedPrompts> prompts = std::make_shared<host::ScriptedPrompts>();
  host::Application app;
  host::RunningApplication running{app};
  host::Workbook& book;
  host::Worksheet& settings;
  host::Worksheet& raw;
  host::Worksheet& converted;
  host::Worksheet& standard;
  host::Worksheet& ranks;
  host::Worksheet& stats;
  host::Worksheet& chart;
  host::Worksheet& report;

 private:
  static ClassOptions withStudents(ClassOptions options) {
    if (options.students.empty())
      for (int i = 1; i <= 40; ++i) options.students.push_back("学生" + std::to_string(i));
    return options;
  }

  void buildSettings() {
    settings.Range("B2").Value("=COUNTA(试卷分!B3:B999)");
    settings.Range("G2").Value(options_.marker);
    settings.Range("B5").Value("2024学年");
    settings.Range("D5").Value("初一（3）班");
    settings.Range("F5").Value("数学");
    settings.Range("A10").Value("序号");
    settings.Range("B10").Value("考试名称");
    for (int k = 1; k <= options_.tests; ++k) {
      settings.Cells(10 + k, 1).Value(k);
      settings.Cells(10 + k, 2).Value(testName(k));
      settings.Cells(10 + k, 3).Value(150);
      settings.Cells(10 + k, 4).Value(100);
      settings.Cells(10 + k, 5).Value(0.6667);
    }
    settings.Range("D2").Value(options_.currentTest == 0 ? options_.tests : options_.currentTest);
    // A note below the list shows whether rows went in or out above it.
    settings.Cells(10 + options_.tests + 3, 1).Value("说明：每次考试一行");
    // The teacher's input cells and the cells commands write while the sheet stays protected.
    for (const char* cells : {"B5", "D5", "F5", "H5", "J5", "H2", "I2", "B11:K40"}) settings.Range(cells).Locked(false);
    settings.Shapes().addCommandButton("btnAddTestOK", "确定", {.left = 400, .top = 120, .width = 60, .height = 24});
    settings.Control("btnAddTestOK").Visible(false);
    settings.Shapes().addDropDown("Drop Down 12", {.left = 400, .top = 20, .width = 100, .height = 20});
    settings.Shapes()("Drop Down 12").ListFillRange("$B$11:$B$" + std::to_string(10 + options_.tests));
    settings.Protect({.Password = kSheetPassword, .DrawingObjects = true});
  }

  void buildScoreSheet(host::Worksheet& sheet) {
    sheet.Range("A1").Value("2024学年初一（3）班数学科成绩表");
    sheet.Range("A2").Value("学号");
    sheet.Range("B2").Value("姓名");
    for (int i = 0; i < students(); ++i) {
      const int row = 3 + i;
      sheet.Cells(row, 1).Value(i + 1);
      sheet.Cells(row, 2).Value(options_.students[static_cast<std::size_t>(i)]);
      for (int k = 1; k <= options_.tests; ++k) sheet.Cells(row, k + 2).Value(markOn(sheet, k, row));
    }
    for (int k = 1; k <= options_.tests; ++k) sheet.Cells(2, k + 2).Value(testName(k));
  }

  double markOn(const host::Worksheet& sheet, int k, int row) const {
    if (&sheet == &raw) return rawMark(k, row);
    if (&sheet == &converted) return convertedMark(k, row);
    return standardMark(k, row);
  }

  void buildSubjectRank() {
    ranks.Range("A1").Value("2024学年初一（3）班数学科成绩名次表");
    ranks.Range("A2").Value("学号");
    ranks.Range("B2").Value("姓名");
    for (int k = 1; k <= options_.tests; ++k) {
      ranks.Cells(2, 2 * k + 1).Value(testName(k));
      ranks.Cells(2, 2 * k + 2).Value("名次");
    }
    for (int i = 0; i < students(); ++i) {
      const int row = 3 + i;
      ranks.Cells(row, 1).Value(i + 1);
      ranks.Cells(row, 2).Value(options_.students[static_cast<std::size_t>(i)]);
      for (int k = 1; k <= options_.tests; ++k) {
        ranks.Cells(row, 2 * k + 1).Value(rankMark(k, row));
        ranks.Cells(row, 2 * k + 2).Value(i + 1);
      }
    }
  }

  void buildStatistics() {
    stats.Range("A1").Value("2024学年初一（3）班数学科成绩统计分析");
    stats.Range("A2").Value("统计项目");
    for (int row = 3; row <= 23; ++row) {
      stats.Cells(row, 1).Value("项目" + std::to_string(row - 2));
      stats.Cells(row, 2).Value(row <= 9 ? "分数段" : "统计");
    }
    for (int k = 1; k <= options_.tests; ++k) {
      stats.Cells(2, k + 2).Value(testName(k));
      for (int row = 3; row <= 23; ++row) stats.Cells(row, k + 2).Value(statistic(k, row));
    }
    // The test columns' cells are written while the sheet stays protected.
    stats.Range(stats.Cells(2, 3), stats.Cells(23, options_.tests + 2)).Locked(false);
    stats.Range("A1").Locked(false);
    protectStatistics();
  }
};

}  // namespace tallowin::testlist::fixture
