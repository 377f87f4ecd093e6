#pragma once

// A small class workbook laid out as the analysis commands expect it: the
// eight sheets, the test list with its band thresholds, the class list and
// marks on the score sheets, the Overall Statistics sheet with its row labels,
// and the Growth Chart sheet with its scroll bar, list box, chart and the two
// names the chart draws from; protected as the prepared workbook is, per
// host-version marker. Prompts are scripted and printing is recorded.
#include <array>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "frame/SheetProtection.h"
#include "host/Host.h"
#include "host/ScriptedPrompts.h"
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

class ClassWorkbook {
 public:
  explicit ClassWorkbook(ClassOptions options = {})
      : options_(std::move(options)),
        app(hostSettings(options_),
            host::Services{.prompts = prompts,
                           .printer = options_.printer ? options_.printer : std::shared_ptr<host::Printer>(printer)}),
        book(app.Workbooks().Add("班级.xlsx")),
        settings(book.addSheet("设置")),
        raw(book.addSheet("试卷分")),
        converted(book.addSheet("折算分")),
        standard(book.addSheet("标准分")),
        ranks(book.addSheet("学科名次")),
        stats(book.addSheet("整体统计")),
        growth(book.addSheet("成长图")),
        report(book.addSheet("报表")),
        scrollBar(growth.Shapes().addScrollBar("Scroll Bar 1", {.left = 500, .top = 40, .width = 16, .height = 300})),
        listBox(growth.Shapes().addListBox("List Box 4", {.left = 520, .top = 40, .width = 80, .height = 300})),
        chart(growth.Shapes().addChart("图表 2", {.left = 0, .top = 40, .width = 480, .height = 300}).Chart()) {
    buildSettings();
    for (host::Worksheet* sheet : {&raw, &converted, &standard}) buildScoreSheet(*sheet);
    buildSubjectRank();
    buildStatistics();
    buildGrowthChart();
    layout::protectSettings(book);
    layout::protectOverallStatistics(book);
    layout::protectGrowthChart(book);
    settings.Select();
    settings.Range("B5").Select();
  }
  ClassWorkbook(const ClassWorkbook&) = delete;
  ClassWorkbook& operator=(const ClassWorkbook&) = delete;

  int testCount() const { return static_cast<int>(options_.tests.size()); }
  int studentCount() const { return static_cast<int>(options_.students.size()); }

  // Test k's marks on a score sheet, one typed entry per student from row 3
  // ("" leaves the cell blank, "缺考" is a text).
  void marks(host::Worksheet& sheet, int k, const std::vector<std::string>& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i) sheet.Cells(3 + static_cast<int>(i), k + 2).Value(entries[i]);
  }

  std::shared_ptr<host::ScriptedPrompts> prompts = std::make_shared<host::ScriptedPrompts>();
  std::shared_ptr<host::RecordingPrinter> printer = std::make_shared<host::RecordingPrinter>();

 private:
  ClassOptions options_;

 public:
  host::Application app;
  host::RunningApplication running{app};
  host::Workbook& book;
  host::Worksheet& settings;
  host::Worksheet& raw;
  host::Worksheet& converted;
  host::Worksheet& standard;
  host::Worksheet& ranks;
  host::Worksheet& stats;
  host::Worksheet& growth;
  host::Worksheet& report;
  host::ScrollBar& scrollBar;
  host::ListBox& listBox;
  host::Chart& chart;

 private:
  void buildSettings() {
    settings.Range("B2").Value("=COUNTA(试卷分!B3:B999)");
    settings.Range("D2").Value(options_.currentTest > 0 ? options_.currentTest : testCount());
    settings.Range("G2").Value(options_.marker);
    settings.Range("D5").Value("初一(3)班");
    settings.Range("F5").Value("数学");
    settings.Range("A10:K10").Value("考试");
    for (int k = 1; k <= testCount(); ++k) {
      const TestEntry& test = options_.tests[static_cast<std::size_t>(k - 1)];
      const int row = 10 + k;
      settings.Cells(row, 1).Value(k);
      if (!test.name.empty()) settings.Cells(row, 2).StoreValue(host::Variant(test.name));
      settings.Cells(row, 3).Value(test.fullMark);
      settings.Cells(row, 4).Value(100);
      settings.Cells(row, 5).Value(100 / test.fullMark);
      for (int i = 0; i < 6; ++i) settings.Cells(row, 6 + i).Value(test.thresholds[static_cast<std::size_t>(i)]);
    }
    for (const char* cell : {"B5", "D5", "F5", "H5", "J5", "H2", "I2", "B11:K60"}) settings.Range(cell).Locked(false);
  }

  void buildClassList(host::Worksheet& sheet) {
    sheet.Range("A2").Value("学号");
    sheet.Range("B2").Value("姓名");
    for (int i = 0; i < studentCount(); ++i) {
      const std::string& name = options_.students[static_cast<std::size_t>(i)];
      if (name.empty()) continue;
      sheet.Cells(3 + i, 1).Value(i + 1);
      sheet.Cells(3 + i, 2).StoreValue(host::Variant(name));
    }
  }

  void buildScoreSheet(host::Worksheet& sheet) {
    sheet.Range("A1").Value("初一(3)班数学科成绩登记表");
    buildClassList(sheet);
    for (int k = 1; k <= testCount(); ++k)
      sheet.Cells(2, k + 2).StoreValue(host::Variant(options_.tests[static_cast<std::size_t>(k - 1)].name));
  }

  void buildSubjectRank() {
    ranks.Range("A1").Value("初一(3)班数学科成绩名次表");
    buildClassList(ranks);
  }

  void buildStatistics() {
    stats.Range("A1").Value("初一(3)班数学科成绩统计分析");
    stats.Range("A2").Value("项目");
    const std::vector<const char*> labels{"考试人数", "满分",     "最高分",   "平均分",   "最低分",   "平均差",
                                          "难度",     "一段人数", "二段人数", "三段人数", "四段人数", "五段人数",
                                          "六段人数", "七段人数", "一段%",    "二段%",    "三段%",    "四段%",
                                          "五段%",    "六段%",    "七段%"};
    for (std::size_t i = 0; i < labels.size(); ++i) stats.Cells(3 + static_cast<int>(i), 2).Value(labels[i]);
    for (int k = 1; k <= testCount(); ++k)
      stats.Cells(2, k + 2).StoreValue(host::Variant(options_.tests[static_cast<std::size_t>(k - 1)].name));
    stats.Range("A1").Locked(false);
    stats.Range("C2:IV23").Locked(false);
  }

  void buildGrowthChart() {
    growth.Range("F1").Value("初一(3)班数学科学生成长图");
    growth.Range("A2").Value(1);
    growth.Range("B29").Value(options_.chosenSheet);
    for (const char* cell : {"F1", "A2", "B29"}) growth.Range(cell).Locked(false);
    // As the prepared workbook leaves them for its first test.
    book.Names().Add({.Name = "学生", .RefersToR1C1 = "=OFFSET(试卷分!R2C1,成长图!R2C1,0,1,2)"});
    book.Names().Add({.Name = "成绩", .RefersToR1C1 = "=OFFSET(学生,,2,,1)"});
    host::Series& marks = chart.SeriesCollection().NewSeries();
    marks.Values("=成绩");
    marks.XValues("=试卷分!R2C3:R2C3");
  }
};

}  // namespace tallowin::analysis::fixture
