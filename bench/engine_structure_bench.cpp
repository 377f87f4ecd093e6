// Structure edits on the largest class: 997 students with marks in 30 test
// columns (C..AF, rows 3..999) and 2,000 formulas on two sheets that refer
// across column P.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Workbook.h"

namespace tallowin::engine {
namespace {

constexpr std::int32_t kFirstStudentRow = 3;
constexpr std::int32_t kLastStudentRow = 999;
constexpr std::int32_t kFirstMarkCol = 3;  // C
constexpr std::int32_t kLastMarkCol = 32;  // AF
constexpr std::int32_t kColumnP = 16;

struct LargestClass {
  std::unique_ptr<Workbook> book = std::make_unique<Workbook>();
  Sheet& raw = book->addSheet("试卷分");
  Sheet& scaled = book->addSheet("折算分");

  LargestClass() {
    for (std::int32_t col = kFirstMarkCol; col <= kLastMarkCol; ++col)
      for (std::int32_t row = kFirstStudentRow; row <= kLastStudentRow; ++row)
        raw.setValue({row, col}, Value(double((row * 7 + col * 13) % 101)));
    // 997 totals sharing one tree, as a filled-down column does.
    raw.setFormula({kFirstStudentRow, kLastMarkCol + 1}, "=SUM(RC3:RC32)", Notation::R1C1);
    book->fillDown(raw, {kFirstStudentRow, kLastMarkCol + 1, kLastStudentRow, kLastMarkCol + 1});
    // 997 formulas typed one by one (a tree each) and 6 absolute ones, on another sheet.
    for (std::int32_t row = kFirstStudentRow; row <= kLastStudentRow; ++row)
      scaled.setFormula({row, 2}, "=试卷分!T" + std::to_string(row) + "*0.5", Notation::A1);
    for (std::int32_t row = kFirstStudentRow; row < kFirstStudentRow + 6; ++row)
      scaled.setFormula({row, 3}, "=试卷分!R5C20", Notation::R1C1);
  }
};

void BM_InsertColumnAtP(benchmark::State& state) {
  LargestClass data;
  for (auto _ : state) {
    data.book->insertColumns(data.raw, kColumnP, 1);
    state.PauseTiming();
    data.book->deleteColumns(data.raw, kColumnP, 1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InsertColumnAtP)->Unit(benchmark::kMillisecond);

void BM_InsertRowAmongStudents(benchmark::State& state) {
  LargestClass data;
  for (auto _ : state) {
    data.book->insertRows(data.raw, 500, 1);
    state.PauseTiming();
    data.book->deleteRows(data.raw, 500, 1);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InsertRowAmongStudents)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallowin::engine
