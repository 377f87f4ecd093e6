#pragma once

#include <string>

namespace tallowin::host {
class Application;
class Workbook;
class Worksheet;
}  // namespace tallowin::host

namespace tallowin::analysis {

// The tracking comparison: every student's score and rank in an earlier test
// (chosen by the user) beside those of the current test, the changes, and
// how many students rose or fell, built on the Report sheet from the raw,
// converted or standard scores; then laid out for A4 paper and, if the user
// wants, printed.
class clsZXAnalyse {
 public:
  void ZXAnalyse();

 private:
  // The table up to its headings, rows 2 to `lastName`; returns L, the first
  // row below the students.
  int copyStudents(host::Worksheet& source, host::Worksheet& report, int earlier, int current, int lastName);
  void rankColumn(host::Application& app, host::Worksheet& report, int col, int endRow);
  // From here on every failing step is skipped.
  void changeColumns(host::Worksheet& report, int endRow);
  void riseAndFallCounts(host::Application& app, host::Worksheet& report, int endRow);
  void writeTitle(host::Workbook& book, host::Worksheet& report, const std::string& sourceName);
  void layOut(host::Application& app, host::Workbook& book, host::Worksheet& report);
  void askAndPrint(host::Application& app);
};

}  // namespace tallowin::analysis
