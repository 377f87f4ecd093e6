#pragma once

#include <string_view>

namespace tallowin::host {
class Application;
class PageSetup;
class Range;
class Workbook;
class Worksheet;
}  // namespace tallowin::host

namespace tallowin::reports {

// The reports of the menu "报表打印": each score or statistics table as a
// formatted A4 report (the score sheets copied onto the Report sheet, the
// Overall Statistics sheet set up in place), and the growth chart on one
// landscape page per student. Each report offers to shrink it onto one page
// and to print it at once.
class clsPrintReport {
 public:
  // Centred, shrunk to fit, 宋体 10 points, a thin frame and hairlines
  // between all cells.
  void FontTable(const host::Range& fw);
  void PrintSJF();   // 试卷分
  void PrintZSF();   // 折算分
  void PrintBZF();   // 标准分
  void PrintXkmc();  // 学科名次, two columns per test
  void PrintZttj();  // 整体统计, set up on the sheet itself
  // The growth chart of the whole class, one page per student, or of one
  // student found by name.
  void PrintChart();

 private:
  // The last column of a source sheet with `tests` tests.
  using LastColumn = int (*)(int tests);
  void copyReport(std::string_view sourceName, LastColumn lastColumn);
  void centreTitle(host::Worksheet& sheet, int lastCol);
  // `report` titles the print job: the source sheet a report was copied from.
  void askFitAndPrint(host::Application& app, std::string_view report);

  void setChartPage(host::Application& app, host::PageSetup& page);
  void printStudent(host::Application& app, host::Worksheet& chart, int position);
  void printOneStudent(host::Application& app, host::Workbook& book, host::Worksheet& chart, int students);
};

}  // namespace tallowin::reports
