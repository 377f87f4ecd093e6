#pragma once

// The class workbook for the analysis commands' tests: the prepared workbook
// with a class header and titles, the test list with its band thresholds,
// the class list on the four per-student sheets and the score sheet the
// growth chart shows; protected as the prepared workbook is, per
// host-version marker. Prompts are scripted and printing is recorded.
#include <array>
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

namespace tallowin::analysis::fixture {

// The default passwords, spelled out so that a test shows the commands use
// the password settings.
inline constexpr const char* kSheetPassword = "=mkpw+358";
inline constexpr const char* kChartPassword = "=Qarvix+";

struct TestEntry {
  std::string name;  // "" leaves the Settings name cell blank (a gap in the list)
  double fullMark = 100;
  std::array<double, 6> thresholds{90, 80, 70, 60, 50, 40};
};

struct ClassOptions {
  const char* marker = "2k3";  // Settings G2; "2k" also makes the host the 2000 one
  std::vector<TestEntry> tests{{"第1次"}};
  int currentTest = 0;                                        // Settings D2; 0: the last test
  std::vector<std::string> students{"张三", "李四", "王五"};  // names from row 3; "" leaves a gap
  const char* chosenSheet = "试卷分";                         // Growth Chart B29
  std::shared_ptr<host::Printer> printer;                     // none: the workbook's recording printer
};

using host::inputBox;
using host::messageBox;

inline host::Settings hostSettings(const ClassOptions& options) { return host::settingsForMarker(options.marker); }

// Made before the workbook's host, which is given it unless the options
// name another printer.
struct RecordedPrinting {
  std::shared_ptr<host::RecordingPrinter> printer = std::make_shared<host::RecordingPrinter>();
};

class AnalysisWorkbook : public RecordedPrinting, public testing::ClassWorkbook {
 public:
  explicit AnalysisWorkbook(ClassOptions options = {})
      : testing::ClassWorkbook(
            hostSettings(options),
            host::Services{.printer = options.printer ? options.printer : std::shared_ptr<host::Printer>(printer)}),
        options_(std::move(options)) {
    layout::unprotectSettings(book);
    layout::unprotectOverallStatistics(book);
    layout::unprotectGrowthChart(book);
    header("初一(3)班", "数学");
    for (int k = 1; k <= testCount(); ++k) {
      const TestEntry& test = options_.tests[static_cast<std::size_t>(k - 1)];
      writeTestRow(k, {.name = test.name, .fullMark = test.fullMark, .convertedFull = 100, .bands = test.thresholds});
      nameTestColumns(k, test.name);
    }
    setCurrentTest(options_.currentTest > 0 ? options_.currentTest : testCount());
    writeClassList(options_.students);
    for (std::string_view name : {layout::kRawScore, layout::kConvertedScore, layout::kStandardScore})
      sheet(name).Range("A1").Value("初一(3)班数学科成绩登记表");
    ranks().Range("A1").Value("初一(3)班数学科成绩名次表");
    stats().Range("A1").Value("初一(3)班数学科成绩统计分析");
    growth().Range(layout::kChartTitleCell).Value("初一(3)班数学科学生成长图");
    growth().Range(layout::kChosenSheet).Value(options_.chosenSheet);
    layout::protectSettings(book);
    layout::protectOverallStatistics(book);
    layout::protectGrowthChart(book);
    settings().Select();
    settings().Range(layout::kTitleLead).Select();
  }

  int testCount() const { return static_cast<int>(options_.tests.size()); }
  int studentCount() const { return static_cast<int>(options_.students.size()); }

  host::Shape& scrollBar() { return growth().Shapes()(layout::kStudentScrollBar); }
  host::Shape& listBox() { return growth().Shapes()(layout::kStudentListBox); }
  host::Chart& chart() { return growth().ChartObjects(layout::kGrowthChartObject).Chart(); }

  // Test k's marks on a score sheet, one typed entry per student from row 3
  // ("" leaves the cell blank, "缺考" is a text).
  void marks(host::Worksheet& sheet, int k, const std::vector<std::string>& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i)
      sheet.Cells(layout::kFirstStudentRow + static_cast<int>(i), layout::scoreCol(k)).Value(entries[i]);
  }

 private:
  ClassOptions options_;
};

}  // namespace tallowin::analysis::fixture
