// Score processing on the largest class: 997 students, 30 tests with their
// marks in, the last one current. Measures one-key analysis with a scripted
// "yes" (again on the same workbook, and first after the marks are in), and
// each of its steps alone, so a slow run shows where its time goes. Every
// write of cells raises the sheet change event: one-key analysis and a test's
// marks written one by one (as the voice keyboard and the import write them)
// are also measured with the class workbook's macros listening, as on the
// command line, the marks in hide-as-you-enter mode.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>

#include "../tests/scores/score_workbook.h"
#include "analysis/clsChartK.h"
#include "analysis/clsWholeAnalyse.h"
#include "bench_marks.h"
#include "scores/clsCalculate.h"
#include "scores/clsChkScore.h"
#include "scores/clsOneKey.h"
#include "scores/clsOrder.h"
#include "workbook/Macros.h"

namespace tallowin::scores {
namespace {

constexpr int kStudents = layout::kMaxStudents;  // 997
constexpr int kTests = bench::kTermTests;

// Whole and half marks, none of them one the score check reports.
using bench::Marks;

void fillLargestClass(fixture::ScoreWorkbook& w) {
  w.addStudents(kStudents);
  Marks marks;
  for (int k = 1; k <= kTests; ++k) {
    w.addTest({.name = "第" + std::to_string(k) + "次", .fullMark = 150, .convertedFull = 100, .ratio = 0.6667});
    for (int row = layout::kFirstStudentRow; row <= layout::kLastRow; ++row)
      w.raw().Cells(row, layout::scoreCol(k)).Value(marks.nextHalf());
  }
}

// Runs a command again and again on one workbook; one-key analysis is
// answered "yes" each time.
enum class Asks : bool { No, Yes };

template <class Step>
void measure(benchmark::State& state, Asks asks, Step step) {
  fixture::ScoreWorkbook w;
  fillLargestClass(w);
  for (auto _ : state) {
    if (asks == Asks::Yes) w.prompts->add(host::ScriptedAnswer::pressing(host::vbYes));
    step();
  }
  if (!w.app.ScreenUpdating()) state.SkipWithError("screen updating left off");
}

void BM_OneKey(benchmark::State& state) {
  measure(state, Asks::Yes, [] { clsOneKey().OneKey(); });
}

// The run a teacher waits for after typing the marks in: the current test's
// derived cells do not exist yet.
void BM_OneKeyFirstRun(benchmark::State& state) {
  std::optional<fixture::ScoreWorkbook> w;
  for (auto _ : state) {
    state.PauseTiming();
    w.reset();
    w.emplace();
    fillLargestClass(*w);
    w->prompts->add(host::ScriptedAnswer::pressing(host::vbYes));
    state.ResumeTiming();
    clsOneKey().OneKey();
  }
}

void BM_OneKeyWithTheWorkbookMacros(benchmark::State& state) {
  fixture::ScoreWorkbook w;
  fillLargestClass(w);
  workbook::installMacros(w.book);
  for (auto _ : state) {
    w.prompts->add(host::ScriptedAnswer::pressing(host::vbYes));
    clsOneKey().OneKey();
  }
}

// Each mark its own write, each write a change event whose macro hides the
// student's row.
void BM_MarksEnteredOneByOneInHideMode(benchmark::State& state) {
  fixture::ScoreWorkbook w;
  fillLargestClass(w);
  workbook::installMacros(w.book);
  w.withSettingsUnprotected([&] { w.settings().Range(layout::kHideFlag).Value(1); });
  Marks marks;
  for (auto _ : state) {
    for (int row = layout::kFirstStudentRow; row <= layout::kLastRow; ++row)
      w.raw().Cells(row, layout::scoreCol(kTests)).Value(marks.next());
  }
  if (!w.raw().Rows(layout::kLastRow).Hidden()) state.SkipWithError("the last student's row is not hidden");
}

void BM_ChkScore(benchmark::State& state) {
  measure(state, Asks::No, [] { clsChkScore().ChkScore(); });
}
void BM_ZSF(benchmark::State& state) {
  measure(state, Asks::No, [] { clsCalculate().ZSF(); });
}
void BM_BZF(benchmark::State& state) {
  measure(state, Asks::No, [] { clsCalculate().BZF(); });
}
void BM_Order(benchmark::State& state) {
  measure(state, Asks::No, [] { clsOrder().Order(); });
}
void BM_WholeAnalyse(benchmark::State& state) {
  measure(state, Asks::No, [] { analysis::clsWholeAnalyse().WholeAnalyse(); });
}
void BM_ChartK(benchmark::State& state) {
  measure(state, Asks::No, [] { analysis::clsChartK().ChartK(); });
}

BENCHMARK(BM_OneKey)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneKeyFirstRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneKeyWithTheWorkbookMacros)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MarksEnteredOneByOneInHideMode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChkScore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZSF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BZF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Order)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeAnalyse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartK)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallowin::scores
