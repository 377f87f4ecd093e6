// The window's objects on the largest class (997 students, 30 tests): the
// growth chart redrawn when the scroll bar moves to the next student (the
// linked cell written, the chart's names computed again, the whole sheet
// view painted: cells, list box, scroll bar and chart), and the print
// preview of the raw-score report (about 60 A4 pages) up to its first page.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <memory>
#include <string>

#include "analysis/clsChartK.h"
#include "app/GridView.h"
#include "app/PrintPreview.h"
#include "app/ShapePainting.h"
#include "app/SheetImage.h"
#include "bench_marks.h"
#include "frame/Layout.h"
#include "frame/ReportPage.h"
#include "frame/SheetProtection.h"
#include "host/Host.h"
#include "host/ScriptedPrompts.h"
#include "host/UserActions.h"
#include "largest_class.h"
#include "reports/clsPrintReport.h"
#include "workbook/ClassWorkbook.h"

namespace tallowin::app {
namespace {

using bench::kLargestClass;
constexpr int kTests = bench::kTermTests;

QApplication& qtApplication() {
  static int argc = 1;
  static char name[] = "app_objects_bench";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication application(argc, argv);
  return application;
}

// The grid's window: actions run at once.
class Window : public GridHost {
 public:
  explicit Window(host::Worksheet& sheet) : sheet_(sheet) {}
  host::Worksheet* activeSheet() override { return &sheet_; }
  void perform(const std::function<void()>& action) override { action(); }
  bool typeEntry(host::Worksheet& into, engine::CellPos pos, const std::string& text) override {
    return host::UserActions(into.Parent().Application()).typeIn(into, pos, text) == host::TypedResult::Stored;
  }
  void editingChanged(const QString&) override {}

 private:
  host::Worksheet& sheet_;
};

// The prepared class workbook with its growth chart brought up to date.
struct LargestClass {
  std::shared_ptr<host::ScriptedPrompts> prompts = std::make_shared<host::ScriptedPrompts>();
  host::Application app{host::Settings(), host::Services{.prompts = prompts}};
  host::RunningApplication running{app};
  host::Workbook& book = app.Workbooks().Add("班级.xlsx");

  LargestClass() {
    bench::buildLargestClass(book, kTests);
    analysis::clsChartK().ChartK();
  }
};

void BM_NextStudentRedrawsTheGrowthChart(benchmark::State& state) {
  qtApplication();
  LargestClass largest;
  host::Worksheet& growth = largest.book.Worksheets(layout::kGrowthChart);
  growth.Activate();
  host::Shape& bar = growth.Shapes()(layout::kStudentScrollBar);
  Window window(growth);
  GridView grid(window, nullptr);
  grid.resize(1000, 600);
  grid.show();
  // grab() paints the widget as its paint event does, without waiting on
  // the platform to expose it.
  benchmark::DoNotOptimize(grid.grab());
  int student = 1;
  for (auto _ : state) {
    student = student % kLargestClass + 1;
    bar.userSetValue(student);
    benchmark::DoNotOptimize(grid.grab());
  }
}
BENCHMARK(BM_NextStudentRedrawsTheGrowthChart)->Unit(benchmark::kMillisecond);

// The parts of that redraw: the next student's marks computed, the cells
// painted, the controls and the chart painted over them.
void BM_RedrawParts(benchmark::State& state) {
  qtApplication();
  LargestClass largest;
  host::Worksheet& growth = largest.book.Worksheets(layout::kGrowthChart);
  growth.Activate();
  host::Shape& bar = growth.Shapes()(layout::kStudentScrollBar);
  const SheetGeometry geometry(growth, QSizeF(1000, 600), 96.0 / 72.0);
  SheetImage image;  // kept between paints, as the view keeps it
  QImage cells = image.paint(growth, geometry);
  int student = 1;
  for (auto _ : state) {
    student = student % kLargestClass + 1;
    switch (state.range(0)) {
      case 0: bar.userSetValue(student); break;
      case 1: benchmark::DoNotOptimize(image.paint(growth, geometry)); break;
      default: {
        QImage frame = cells;
        paintShapes(frame, growth, geometry);
        benchmark::DoNotOptimize(frame.constBits());
      }
    }
  }
}
BENCHMARK(BM_RedrawParts)->Arg(0)->Arg(1)->Arg(2)->ArgName("computed0_cells1_shapes2")->Unit(benchmark::kMillisecond);

// The Report sheet as the raw-score report leaves it, not printed.
void BM_PreviewOfTheLargestRawScoreReportUpToItsFirstPage(benchmark::State& state) {
  qtApplication();
  LargestClass largest;
  largest.prompts->add(host::ScriptedAnswer::pressing(host::vbNo));  // not shrunk onto one page
  largest.prompts->add(host::ScriptedAnswer::pressing(host::vbNo));  // not printed at once
  reports::clsPrintReport().PrintSJF();
  host::Worksheet& report = largest.book.Worksheets(layout::kReport);
  int pages = 0;
  for (auto _ : state) {
    PrintPreview preview(report.Cells().printJob(), {}, nullptr);
    pages = preview.pageCount();
    benchmark::DoNotOptimize(preview.pageImage().constBits());
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_PreviewOfTheLargestRawScoreReportUpToItsFirstPage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallowin::app
