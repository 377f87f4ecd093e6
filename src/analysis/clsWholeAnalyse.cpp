#include "analysis/clsWholeAnalyse.h"

#include <array>
#include <string>

#include <fmt/format.h>

#include "analysis/CellArithmetic.h"
#include "analysis/Freeze.h"
#include "frame/Convert.h"
#include "frame/LayoutCells.h"
#include "host/Host.h"

namespace tallowin::analysis {
namespace {

// The rows of a test's column on the Overall Statistics sheet.
constexpr int kScoresRow = 3;  // how many students have a score
constexpr int kFullMarkRow = 4;
constexpr int kAverageRow = 6;
constexpr int kDifficultyRow = 9;
constexpr int kFirstBandRow = 10;  // band 1 (at least T1) to band 7 (below T6)
constexpr int kLastBandRow = 16;
constexpr int kPercentOffset = 7;  // each band's percentage sits seven rows below its count

// A statistic written as a formula. {marks} is the test's column of the Raw
// Score sheet, rows 3 to 999; {T1} to {T6} are the test's band thresholds on
// the Settings sheet.
struct StatisticFormula {
  int row;
  const char* text;
};

constexpr std::array<StatisticFormula, 4> kSummaryFormulas{{
    {5, "=Max({marks})"},
    {6, "=Round(Average({marks}),1)"},
    {7, "=Min({marks})"},
    {8, "=Round(AveDev({marks}),1)"},
}};

// The upper four bands count down from the top, the lower three up from the
// bottom; T4 separates them. Written in this order.
constexpr std::array<StatisticFormula, 7> kBandFormulas{{
    {10, "=COUNTIF({marks},\">=\"&{T1})"},
    {11, "=COUNTIF({marks},\">=\"&{T2})-R[-1]C"},
    {12, "=COUNTIF({marks},\">=\"&{T3})-R[-1]C-R[-2]C"},
    {13, "=COUNTIF({marks},\">=\"&{T4})-R[-1]C-R[-2]C-R[-3]C"},
    {16, "=COUNTIF({marks},\"<\"&{T6})"},
    {15, "=COUNTIF({marks},\"<\"&{T5})-R[1]C"},
    {14, "=COUNTIF({marks},\"<\"&{T4})-R[1]C-R[2]C"},
}};

constexpr const char* kScoresFormula = "=COUNTIF({marks},\">=0\")";

// The formula text of a template for the test in column c, Settings row r.
std::string formulaFor(const char* text, int c, int r) {
  const std::string marks =
      fmt::format("{}!R{}C{}:R{}C{}", layout::kRawScore, layout::kFirstStudentRow, c, layout::kLastRow, c);
  auto threshold = [&](int i) { return fmt::format("{}!R{}C{}", layout::kSettings, r, layout::kFirstBandCol + i); };
  return fmt::format(fmt::runtime(text), fmt::arg("marks", marks), fmt::arg("T1", threshold(0)),
                     fmt::arg("T2", threshold(1)), fmt::arg("T3", threshold(2)), fmt::arg("T4", threshold(3)),
                     fmt::arg("T5", threshold(4)), fmt::arg("T6", threshold(5)));
}

}  // namespace

void clsWholeAnalyse::WholeAnalyse() {
  host::Application& app = host::attach();
  host::Workbook& book = app.ActiveWorkbook();
  host::Worksheet& settings = layout::settings(book);
  const int c = convert::toInt16(numberOf(settings.Range(layout::kCurrentTest).Value()) + 2);  // 1.
  const int r = c + 8;

  host::Worksheet& stats = layout::sheet(book, layout::kOverallStatistics);
  stats.Select();                                                                                            // 2.
  stats.Cells(kScoresRow, c).Value(formulaFor(kScoresFormula, c, r));                                        // 3.
  stats.Cells(kFullMarkRow, c).Value(settings.Cells(r, layout::kFullMarkCol).Value());                       // 4.
  for (const StatisticFormula& f : kSummaryFormulas) stats.Cells(f.row, c).Value(formulaFor(f.text, c, r));  // 5.

  const double difficulty = divide(stats.Cells(kAverageRow, c).Value(), stats.Cells(kFullMarkRow, c).Value());
  stats.Cells(kDifficultyRow, c).Value(convert::roundHalfEven(difficulty, 2));  // 6.

  for (const StatisticFormula& f : kBandFormulas) stats.Cells(f.row, c).Value(formulaFor(f.text, c, r));  // 7.

  const host::Variant n(static_cast<double>(convert::toInt16(stats.Cells(kScoresRow, c).Value())));  // 8.
  for (int row = kFirstBandRow; row <= kLastBandRow; ++row) {
    const double percent = divide(stats.Cells(row, c).Value(), n) * 100;
    stats.Cells(row + kPercentOffset, c).Value(convert::roundHalfEven(percent, 2));
  }

  stats.Range(stats.Cells(kScoresRow, c), stats.Cells(kLastBandRow, c)).Select();  // 9.
  freezeSelection(app);
  stats.Cells(kScoresRow, c).Select();  // 10.
}

}  // namespace tallowin::analysis
