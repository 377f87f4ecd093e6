// The function library on the largest class: 997 students with marks in 30
// test columns (C..AF, rows 3..999). Measures the two formula-heavy steps of
// the add-in: the rank column (RANK filled down, then frozen) and the 21
// statistics of one test.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "bench_marks.h"
#include "engine/Cycles.h"
#include "engine/Workbook.h"

namespace tallowin::engine {
namespace {

constexpr std::int32_t kFirstRow = 3;
constexpr std::int32_t kLastRow = 999;
constexpr std::int32_t kFirstTestCol = 3;  // C
constexpr std::int32_t kTests = 30;        // C..AF

using bench::Marks;

struct ClassBook {
  Workbook book;
  Sheet& marks = book.addSheet("试卷分");
  Sheet& settings = book.addSheet("设置");
  Sheet& stats = book.addSheet("整体统计");

  ClassBook() {
    Marks generator;
    for (std::int32_t col = kFirstTestCol; col < kFirstTestCol + kTests; ++col)
      for (std::int32_t row = kFirstRow; row <= kLastRow; ++row) marks.setValue({row, col}, Value(generator.next()));
    // Test 1's row of the test list: full mark in C11, band thresholds in F11:K11.
    settings.setValue({11, 3}, Value(150.0));
    const std::array<double, 6> thresholds{135, 120, 105, 90, 75, 45};
    for (std::size_t i = 0; i < thresholds.size(); ++i)
      settings.setValue({11, 6 + static_cast<std::int32_t>(i)}, Value(thresholds[i]));
  }
};

// The rank step of one test: a copy of the marks in AG, ranks in AH.
void BM_RankFillDownAndFreeze(benchmark::State& state) {
  ClassBook data;
  Sheet& sheet = data.marks;
  constexpr std::int32_t kCopyCol = 33;  // AG
  constexpr std::int32_t kRankCol = 34;  // AH
  data.book.pasteValues(sheet, Area{kFirstRow, kFirstTestCol, kLastRow, kFirstTestCol}, sheet, {kFirstRow, kCopyCol});
  const Area ranks{kFirstRow, kRankCol, kLastRow, kRankCol};
  for (auto _ : state) {
    sheet.setFormula({kFirstRow, kRankCol}, "=RANK(RC[-1],R3C[-1]:R999C[-1])", Notation::R1C1);
    data.book.fillDown(sheet, ranks);
    data.book.pasteValues(sheet, ranks, sheet, ranks.topLeft());
  }
  const Value first = sheet.value({kFirstRow, kRankCol});
  if (!first.isNumber() || sheet.hasFormula({kLastRow, kRankCol})) state.SkipWithError("the ranks were not frozen");
  state.SetItemsProcessed(state.iterations() * ranks.rowCount());
}
BENCHMARK(BM_RankFillDownAndFreeze)->Unit(benchmark::kMicrosecond);

// The 21 statistics of test 1 in rows 3..23 of its column on the statistics
// sheet: the add-in's formulas, and formulas in place of the rows the
// command computes itself (difficulty and band percentages).
std::array<std::string, 21> statisticFormulas() {
  const std::string range = "试卷分!R3C3:R999C3";
  const std::string count = "=COUNTIF(" + range + ",";
  return {
      count + "\">=0\")",                                 // 3  number of scores
      "=设置!R11C3",                                      // 4  full mark
      "=Max(" + range + ")",                              // 5
      "=Round(Average(" + range + "),1)",                 // 6
      "=Min(" + range + ")",                              // 7
      "=Round(AveDev(" + range + "),1)",                  // 8
      "=ROUND(R6C/R4C,2)",                                // 9  difficulty
      count + "\">=\"&设置!R11C6)",                       // 10 bands 1..7
      count + "\">=\"&设置!R11C7)-R[-1]C",                // 11
      count + "\">=\"&设置!R11C8)-R[-1]C-R[-2]C",         // 12
      count + "\">=\"&设置!R11C9)-R[-1]C-R[-2]C-R[-3]C",  // 13
      count + "\"<\"&设置!R11C9)-R[1]C-R[2]C",            // 14
      count + "\"<\"&设置!R11C10)-R[1]C",                 // 15
      count + "\"<\"&设置!R11C11)",                       // 16
      "=ROUND(R[-7]C/R3C*100,2)",                         // 17..23 band shares
      "=ROUND(R[-7]C/R3C*100,2)",
      "=ROUND(R[-7]C/R3C*100,2)",
      "=ROUND(R[-7]C/R3C*100,2)",
      "=ROUND(R[-7]C/R3C*100,2)",
      "=ROUND(R[-7]C/R3C*100,2)",
      "=ROUND(R[-7]C/R3C*100,2)",
  };
}

void BM_TestStatistics(benchmark::State& state) {
  ClassBook data;
  const auto formulas = statisticFormulas();
  std::int32_t changedRow = kFirstRow;
  double total = 0;
  for (auto _ : state) {
    // A new mark makes every result stale, so all 21 are really computed.
    data.marks.setValue({changedRow, kFirstTestCol}, Value(static_cast<double>(changedRow % 151)));
    changedRow = changedRow == kLastRow ? kFirstRow : changedRow + 1;
    for (std::size_t i = 0; i < formulas.size(); ++i)
      data.stats.setFormula({3 + static_cast<std::int32_t>(i), 3}, formulas[i], Notation::R1C1);
    for (std::int32_t row = 3; row <= 23; ++row) {
      const Value v = data.stats.value({row, 3});
      if (!v.isNumber()) {
        state.SkipWithError("a statistic is not a number");
        return;
      }
      total += v.asNumber();
    }
  }
  benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_TestStatistics)->Unit(benchmark::kMicrosecond);

// The search for circular references that reading a workbook from a file
// runs, over live formulas as dense as a class gets: 30 columns copying the
// marks and 30 ranking each copy (59,820 formulas, every rank reading its
// column's whole block).
void BM_CycleSearchOverLiveRanks(benchmark::State& state) {
  ClassBook data;
  Sheet& sheet = data.marks;
  for (std::int32_t col = kFirstTestCol; col < kFirstTestCol + kTests; ++col) {
    const std::int32_t copyCol = col + 40;
    const std::int32_t rankCol = col + 80;
    sheet.setFormula({kFirstRow, copyCol}, "=R[0]C" + std::to_string(col), Notation::R1C1);
    data.book.fillDown(sheet, Area{kFirstRow, copyCol, kLastRow, copyCol});
    sheet.setFormula({kFirstRow, rankCol},
                     "=RANK(RC" + std::to_string(copyCol) + ",R3C" + std::to_string(copyCol) + ":R999C" +
                         std::to_string(copyCol) + ")",
                     Notation::R1C1);
    data.book.fillDown(sheet, Area{kFirstRow, rankCol, kLastRow, rankCol});
  }
  for (auto _ : state) benchmark::DoNotOptimize(cellsInCycles(data.book));
  if (!cellsInCycles(data.book).empty()) state.SkipWithError("a cycle where there is none");
  state.SetItemsProcessed(state.iterations() * kTests * (kLastRow - kFirstRow + 1) * 2);
}
BENCHMARK(BM_CycleSearchOverLiveRanks)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallowin::engine
