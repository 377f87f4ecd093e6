// 自动完成表格 on the largest class after a term's work: 997 students, 30
// tests with marks, converted and standard scores and ranks in. Answering
// Yes sorts the rows of all four per-student sheets by name, so that every
// student's row stays whole; answering No measures the rest of the command.
#include <benchmark/benchmark.h>

#include "../tests/scores/score_workbook.h"
#include "bench_marks.h"
#include "setup/clsInitialize.h"

namespace tallowin::setup {
namespace {

constexpr int kStudents = bench::kLargestClass;
constexpr int kTests = bench::kTermTests;

void fillTerm(scores::fixture::ScoreWorkbook& w) {
  w.addStudents(kStudents);
  bench::Marks marks;
  for (int k = 1; k <= kTests; ++k) {
    w.addTest({.name = "第" + std::to_string(k) + "次", .fullMark = 150, .convertedFull = 100, .ratio = 0.6667});
    const int c = layout::scoreCol(k);
    for (int row = layout::kFirstStudentRow; row <= layout::kLastRow; ++row) {
      const double mark = marks.nextHalf();
      w.raw().Cells(row, c).Value(mark);
      w.converted().Cells(row, c).Value(mark * 0.6667);
      w.standard().Cells(row, c).Value(mark / 50 - 1.5);
      w.ranks().Cells(row, layout::rankMarkCol(k)).Value(mark);
      w.ranks().Cells(row, layout::rankCol(k)).Value(row - 2);
    }
  }
}

void measure(benchmark::State& state, int answer) {
  scores::fixture::ScoreWorkbook w;
  fillTerm(w);
  for (auto _ : state) {
    w.prompts->add(host::ScriptedAnswer::pressing(answer));
    w.prompts->add(host::ScriptedAnswer::pressing(host::vbOK));
    clsInitialize().Initialize();
  }
  if (w.prompts->transcript().back().prompt != "OK！所有表中的基础数据都已填写好。")
    state.SkipWithError("the tables were not completed");
}

void BM_InitializeSorted(benchmark::State& state) { measure(state, host::vbYes); }
void BM_InitializeUnsorted(benchmark::State& state) { measure(state, host::vbNo); }

BENCHMARK(BM_InitializeSorted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InitializeUnsorted)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallowin::setup
