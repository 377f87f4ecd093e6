// The window on the largest class (997 students, 30 tests, on Qt's
// offscreen platform): opening the workbook to the first painted grid, a
// mark typed to the repainted grid, and the grid scrolled a page of rows
// and repainted. Each paint is a synchronous repaint() of the grid, so the
// time is the whole of the work a teacher waits for.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>
#include <QWheelEvent>

#include "app/AppSession.h"
#include "app/MainWindow.h"
#include "app/WidgetEvents.h"
#include "app/WindowPrompts.h"
#include "bench_marks.h"
#include "files/WorkbookFileService.h"
#include "frame/Layout.h"
#include "frame/SheetProtection.h"
#include "host/Host.h"
#include "host/UserActions.h"
#include "largest_class.h"
#include "workbook/ClassWorkbook.h"

namespace tallowin::app {
namespace {

QApplication& qtApplication() {
  static int argc = 1;
  static char name[] = "window_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("TALLOWIN_SOUND", "off", 0);
    auto* made = new QApplication(argc, argv);
    QFont font("WenQuanYi Micro Hei");
    font.setPointSize(10);
    QApplication::setFont(font);
    return made;
  }();
  return *app;
}

// The prepared class workbook of the largest class with a term of tests,
// saved once into a private folder.
const std::filesystem::path& largestClassFile() {
  static const std::filesystem::path file = [] {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tallowin_window_bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    host::Application app;
    host::RunningApplication running(app);
    host::Workbook& book = app.Workbooks().Add("班级.xlsx");
    bench::buildLargestClass(book, bench::kTermTests);
    host::Worksheet& raw = book.Worksheets(layout::kRawScore);
    raw.Activate();
    const std::filesystem::path saved = folder / "班级.xlsx";
    files::WorkbookFileService().saveWorkbook(book, saved.string());
    return saved;
  }();
  return file;
}

// Counts the grid's paints: a repaint of a window the platform has not
// exposed paints nothing, and would be measured as free.
class PaintCount : public QObject {
 public:
  explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
  int paints() const { return paints_; }
  void check(benchmark::State& state) const {
    if (paints_ == 0) state.SkipWithError("the grid was never painted");
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints_;
    return false;
  }

 private:
  int paints_ = 0;
};

// A window as a teacher has it: shown at its usual size.
struct Window {
  std::shared_ptr<WindowPrompts> prompts = std::make_shared<WindowPrompts>();
  AppSession session{prompts};
  MainWindow window{session, *prompts};

  Window() {
    prompts->setReplaying(true);
    prompts->setParentWindow(&window);
    window.show();
    // The window is exposed (and so painted) once the platform said so.
    QCoreApplication::processEvents();
  }
  ~Window() { window.closeBook(); }
};

void BM_OpenToTheFirstPaintedGrid(benchmark::State& state) {
  qtApplication();
  const std::string file = largestClassFile().string();
  for (auto _ : state) {
    Window shown;
    PaintCount counter(shown.window.grid());
    if (!shown.window.startWith(file)) state.SkipWithError("the workbook did not open");
    shown.window.grid()->repaint();
    counter.check(state);
    state.PauseTiming();
    shown.window.closeBook();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenToTheFirstPaintedGrid)->Unit(benchmark::kMillisecond);

// The window open on the raw scores, the active cell on the first mark.
struct OnRawScores : Window {
  OnRawScores() {
    window.startWith(largestClassFile().string());
    host::Worksheet& raw = session.book()->Worksheets(layout::kRawScore);
    raw.Activate();
    window.refresh();
    window.grid()->setFocus();
    window.grid()->repaint();
  }
};

// Typed as the input method commits it, then Enter: the entry goes through
// the host's user-edit path and the window is drawn again.
void BM_TypedMarkToTheRepaintedGrid(benchmark::State& state) {
  qtApplication();
  OnRawScores shown;
  host::Worksheet& raw = shown.session.book()->Worksheets(layout::kRawScore);
  GridView* grid = shown.window.grid();
  PaintCount counter(grid);
  bench::Marks marks;
  int row = layout::kFirstStudentRow;
  for (auto _ : state) {
    state.PauseTiming();
    if (row > layout::kFirstStudentRow + bench::kLargestClass - 1) row = layout::kFirstStudentRow;
    host::UserActions(shown.session.app()).select(raw, raw.Cells(row++, layout::scoreCol(1)));
    grid->repaint();
    const QString mark = QString::number(marks.next());
    state.ResumeTiming();
    events::commitText(grid, mark);
    const int paintsBefore = counter.paints();
    // The key is delivered as the window system delivers it, and the
    // window's pending repaint runs with it; a repaint is forced only when
    // it did not, so each mark is measured with one paint, as a teacher
    // sees it.
    events::key(QApplication::focusWidget() ? QApplication::focusWidget() : grid, Qt::Key_Return);
    if (counter.paints() == paintsBefore) grid->repaint();
  }
  counter.check(state);
}
BENCHMARK(BM_TypedMarkToTheRepaintedGrid)->Unit(benchmark::kMicrosecond);

// A page of rows by the wheel (three rows a notch), down the class and back.
void BM_ScrollAPageOfRows(benchmark::State& state) {
  qtApplication();
  OnRawScores shown;
  GridView* grid = shown.window.grid();
  PaintCount counter(grid);
  const int pageRows = 30;
  const int notches = static_cast<int>(std::ceil(pageRows / 3.0));
  int step = 0;
  for (auto _ : state) {
    const bool down = (step++ / 30) % 2 == 0;
    QWheelEvent wheel(QPointF(200, 200), grid->mapToGlobal(QPointF(200, 200)), QPoint(),
                      QPoint(0, (down ? -120 : 120) * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(grid, &wheel);
    grid->repaint();
  }
  counter.check(state);
}
BENCHMARK(BM_ScrollAPageOfRows)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tallowin::app
