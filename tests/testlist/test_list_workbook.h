#pragma once

// The class workbook for the test-list commands' tests: the prepared
// workbook with a few tests, the class list on the four per-student sheets
// and a number in every test cell that tells where it came from, protected
// as the prepared workbook is.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "frame/Layout.h"
#include "frame/SheetProtection.h"
#include "host/Host.h"
#include "support/class_workbook.h"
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

class TestListWorkbook : public testing::ClassWorkbook {
 public:
  explicit TestListWorkbook(ClassOptions options = {})
      : testing::ClassWorkbook(hostSettings(options)), options_(withStudents(std::move(options))) {
    writeClassList(options_.students);
    layout::unprotectSettings(book);
    layout::unprotectOverallStatistics(book);
    header("初一（3）班", "数学", "2024学年");
    for (int k = 1; k <= options_.tests; ++k) {
      writeTestRow(k, {.name = testName(k), .fullMark = 150, .convertedFull = 100, .ratio = 0.6667});
      nameTestColumns(k, testName(k));
      fillTest(k);
    }
    setCurrentTest(options_.currentTest == 0 ? options_.tests : options_.currentTest);
    // A note below the list shows whether rows went in or out above it.
    settings().Cells(layout::testRow(options_.tests) + 3, 1).Value("说明：每次考试一行");
    for (std::string_view name : {layout::kRawScore, layout::kConvertedScore, layout::kStandardScore})
      sheet(name).Range("A1").Value("2024学年初一（3）班数学科成绩表");
    ranks().Range("A1").Value("2024学年初一（3）班数学科成绩名次表");
    stats().Range("A1").Value("2024学年初一（3）班数学科成绩统计分析");
    layout::protectSettings(book);
    protectStatistics();
    settings().Select();
    settings().Range(layout::kTitleLead).Select();
  }

  int students() const { return static_cast<int>(options_.students.size()); }

  // The Overall Statistics sheet's protection under the workbook's marker,
  // with the password spelled out.
  void protectStatistics() {
    stats().Protect(layout::overallStatisticsProtection(std::string(options_.marker) == "2k", kSheetPassword));
  }

 private:
  static ClassOptions withStudents(ClassOptions options) {
    if (options.students.empty()) options.students = testing::numberedStudents(40);
    return options;
  }

  // Test k's cells on every per-student sheet and its statistics.
  void fillTest(int k) {
    for (int i = 0; i < students(); ++i) {
      const int row = layout::kFirstStudentRow + i;
      raw().Cells(row, layout::scoreCol(k)).Value(rawMark(k, row));
      converted().Cells(row, layout::scoreCol(k)).Value(convertedMark(k, row));
      standard().Cells(row, layout::scoreCol(k)).Value(standardMark(k, row));
      ranks().Cells(row, layout::rankMarkCol(k)).Value(rankMark(k, row));
      ranks().Cells(row, layout::rankCol(k)).Value(i + 1);
    }
    for (int row = layout::kFirstStatisticRow; row <= layout::kLastStatisticRow; ++row)
      stats().Cells(row, layout::scoreCol(k)).Value(statistic(k, row));
  }

  ClassOptions options_;
};

}  // namespace tallowin::testlist::fixture
