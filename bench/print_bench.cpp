// Printing on the largest class: the raw-score report of 997 students with
// 30 tests (the Report sheet as the table reports format it, about 60 A4
// pages), the growth charts of a class of 45, one landscape page per
// student, as the whole-class chart report prints them, and that report run
// as the teacher runs it on the prepared workbook of the largest class (its
// list box of 997 names and its scroll bar printed on every page). Each run
// writes its one PDF into a private folder.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "analysis/clsChartK.h"
#include "bench_marks.h"
#include "frame/Layout.h"
#include "frame/ReportPage.h"
#include "frame/SheetProtection.h"
#include "host/Host.h"
#include "host/ScriptedPrompts.h"
#include "largest_class.h"
#include "print/PdfPrinter.h"
#include "reports/clsPrintReport.h"
#include "workbook/ClassWorkbook.h"

namespace tallowin::print {
namespace {

using bench::kLargestClass;
constexpr int kTests = bench::kTermTests;
constexpr int kChartClass = 45;

using bench::Marks;

std::filesystem::path benchFolder(const char* name) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tallowin_print_bench" / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

struct Printing {
  std::shared_ptr<PdfPrinter> printer;
  host::Application app;
  host::RunningApplication running{app};
  host::Workbook& book = app.Workbooks().Add("班级.xlsx");

  explicit Printing(const char* folder)
      : printer(std::make_shared<PdfPrinter>(benchFolder(folder))),
        app(host::Settings(), host::Services{.printer = printer}) {}

  // Scores in columns C.. of `sheet` for `students`, headings in row 2.
  void fillScores(host::Worksheet& sheet, int students) {
    Marks marks;
    sheet.Range("A2").Value("学号");
    sheet.Range("B2").Value("姓名");
    for (int k = 1; k <= kTests; ++k) sheet.Cells(2, k + 2).Value("第" + std::to_string(k) + "次");
    for (int r = 3; r < 3 + students; ++r) {
      sheet.Cells(r, 1).Value(r - 2);
      sheet.Cells(r, 2).Value("学生" + std::to_string(r - 2));
      for (int k = 1; k <= kTests; ++k) sheet.Cells(r, k + 2).Value(marks.next());
    }
  }

  void setFooterAndMargins(host::PageSetup& page) {
    page.LeftFooter("&\"宋体,倾斜\"&6Tallowin");
    page.LeftMargin(app.InchesToPoints(0.590551181102362));
    page.RightMargin(app.InchesToPoints(0.590551181102362));
    page.TopMargin(app.InchesToPoints(0.590551181102362));
    page.BottomMargin(app.InchesToPoints(0.590551181102362));
    page.CenterHorizontally(true);
    page.PaperSize(host::xlPaperA4);
  }
};

// The Report sheet as the raw-score report leaves it, formatted and set up
// by the report's own helpers.
struct RawScoreReport : Printing {
  host::Worksheet& sheet = book.addSheet("报表");

  RawScoreReport() : Printing("report") {
    sheet.Range("A1").Value("2026学年第一学期初一（3）班数学科成绩登记表");
    fillScores(sheet, kLargestClass);
    sheet.Cells().ColumnWidth(6);
    const host::Range title = sheet.Range(sheet.Cells(1, 1), sheet.Cells(1, kTests + 2));
    title.HorizontalAlignment(host::xlCenterAcrossSelection);
    sheet.Range("A1").Font().Name("华文中宋");
    sheet.Range("A1").Font().Size(14);
    const host::Range table = sheet.Range(sheet.Cells(2, 1), sheet.Cells(kLargestClass + 2, kTests + 2));
    reports::clsPrintReport().FontTable(table);
    frame::setReportPage(app, sheet.PageSetup(),
                         {.titleColumns = frame::kReportTitleColumns, .orientation = host::xlPortrait});
  }
};

void BM_RawScoreReportOfTheLargestClass(benchmark::State& state) {
  RawScoreReport report;
  int pages = 0;
  for (auto _ : state) {
    report.sheet.Cells().PrintOut(1, true);
    pages = report.printer->finish().front().pages;
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_RawScoreReportOfTheLargestClass)->Unit(benchmark::kMillisecond);

// The Growth Chart sheet: its chart draws the marks of the student whose
// position stands in A2, through the names 学生 and 成绩.
struct GrowthCharts : Printing {
  host::Worksheet& scores = book.addSheet("试卷分");
  host::Worksheet& sheet = book.addSheet("成长图");

  GrowthCharts() : Printing("charts") {
    fillScores(scores, kChartClass);
    sheet.Range("A1").Value("学生序号");
    sheet.Range("A2").Value(1);
    sheet.Range("F1").Value("初一（3）班数学科学生成长图");
    sheet.Range("F1").Font().Size(16);
    sheet.Range("F1").Font().Bold(true);
    book.Names().Add({.Name = "学生", .RefersToR1C1 = "=OFFSET(试卷分!R2C1,成长图!R2C1,0,1,2)"});
    book.Names().Add({.Name = "成绩", .RefersToR1C1 = "=OFFSET(学生,,2,,30)"});
    host::ChartObject& object = sheet.Shapes().addChart("图表 2", {48, 14.25, 528, 370.5});
    host::Chart& chart = object.Chart();
    chart.HasTitle(true);
    chart.ChartTitle().Text("学生成长图");
    host::Series& series = chart.SeriesCollection().NewSeries();
    series.Values("=成绩");
    series.XValues("=试卷分!R2C3:R2C32");
    host::Axis& axis = chart.Axes(host::xlValue);
    axis.MinimumScale(0);
    axis.MaximumScale(150);
    axis.MajorUnit(10);
    host::PageSetup& page = sheet.PageSetup();
    page.PrintArea("$A$1:$L$29");
    setFooterAndMargins(page);
    page.Orientation(host::xlLandscape);
    page.Zoom(false);
    page.FitToPagesWide(1);
    page.FitToPagesTall(1);
  }
};

void BM_GrowthChartsOfAClassOf45(benchmark::State& state) {
  GrowthCharts charts;
  int pages = 0;
  for (auto _ : state) {
    for (int i = 1; i <= kChartClass; ++i) {
      charts.sheet.Range("A2").Value(i);
      charts.sheet.Cells().PrintOut(1, true);
    }
    pages = charts.printer->finish().front().pages;
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_GrowthChartsOfAClassOf45)->Unit(benchmark::kMillisecond);

// The prepared class workbook of the largest class with a term of tests,
// its growth chart brought up to date as the menu entry does.
struct GrowthChartReport {
  std::shared_ptr<PdfPrinter> printer = std::make_shared<PdfPrinter>(benchFolder("chart_report"));
  std::shared_ptr<host::ScriptedPrompts> prompts = std::make_shared<host::ScriptedPrompts>();
  host::Application app{host::Settings(), host::Services{.prompts = prompts, .printer = printer}};
  host::RunningApplication running{app};
  host::Workbook& book = app.Workbooks().Add("班级.xlsx");

  GrowthChartReport() {
    bench::buildLargestClass(book, kTests);
    analysis::clsChartK().ChartK();
  }
};

void BM_GrowthChartReportOfTheLargestClass(benchmark::State& state) {
  GrowthChartReport report;
  int pages = 0;
  for (auto _ : state) {
    report.prompts->add(host::ScriptedAnswer::pressing(host::vbYes));
    reports::clsPrintReport().PrintChart();
    pages = report.printer->finish().front().pages;
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_GrowthChartReportOfTheLargestClass)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallowin::print
