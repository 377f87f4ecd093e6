#include "scores/clsCalculate.h"

#include <array>
#include <string>

#include "frame/Convert.h"
#include "frame/LayoutCells.h"
#include "scores/CurrentTest.h"

namespace tallowin::scores {
namespace {

// Rows 3 to 999 of column c in R1C1: the mean and the deviation cover them
// all, whatever the number of students.
std::string markColumn(int c) {
  const std::string col = "C" + std::to_string(c);
  return "R" + std::to_string(layout::kFirstStudentRow) + col + ":R" + std::to_string(layout::kLastRow) + col;
}

// The scratch formulas of the Raw Score sheet's A1001 to A1005: the sum of
// squared deviations, the number of marks, the variance, the standard
// deviation s (population form) and the mean m. N counts the numbers only,
// as the sum and the mean do: an absent student's note is no part of the
// class the others are measured against.
std::array<std::string, 5> scratchFormulas(int c) {
  const std::string marks = markColumn(c);
  return {"=DEVSQ(" + marks + ")", "=COUNT(" + marks + ")", "=R[-2]C/R[-1]C", "=SQRT(R[-1]C)",
          "=AVERAGE(" + marks + ")"};
}
constexpr int kDeviationRow = layout::kScratchFirstRow + 3;  // A1004: s
constexpr int kMeanRow = layout::kScratchFirstRow + 4;       // A1005: m
constexpr int kScratchCol = 1;

// Writes a student's derived score, one decimal, from the raw mark. An
// empty mark is not typed yet: the cell keeps what it held. An absence note
// (缺考) says there is no mark for this test: a score computed before the
// note was written is cleared, and the students below still get theirs
// instead of the run ending at the note.
template <class Score>
void writeDerived(const host::Range& cell, const host::Variant& mark, Score score) {
  if (mark == host::Variant("")) return;
  if (convert::isTextNote(mark)) {
    cell.ClearContents();
    return;
  }
  cell.Value(convert::roundHalfEven(score(convert::arithmeticValue(mark)), 1));
}

// a / b as the add-in's arithmetic divides: by zero it fails, with the
// host's overflow (6) for 0 / 0 and its division by zero (11) otherwise.
double quotient(double a, double b) {
  if (b == 0) throw host::Error(a == 0 ? host::kOverflow : host::kDivisionByZero);
  return a / b;
}

}  // namespace

void clsCalculate::ZSF() {
  host::Application& app = host::attach();
  host::Workbook& book = app.ActiveWorkbook();
  const int k = currentTestNumber(book);  // 1.
  const double ratio =
      convert::arithmeticValue(layout::settings(book).Cells(layout::testRow(k), layout::kRatioCol).Value());
  const int last = layout::lastStudentRow(book);
  const int c = layout::scoreCol(k);

  host::Worksheet& raw = layout::sheet(book, layout::kRawScore);
  host::Worksheet& converted = layout::sheet(book, layout::kConvertedScore);
  converted.Select();                                     // 2.
  for (int i = layout::kFirstStudentRow; i <= last; ++i)  // 3.
    writeDerived(converted.Cells(i, c), raw.Cells(i, c).Value(), [&](double mark) { return mark * ratio; });
  converted.Cells(layout::kFirstStudentRow, c).Select();  // 4.
}

void clsCalculate::BZF() {
  host::Application& app = host::attach();
  host::Workbook& book = app.ActiveWorkbook();
  const int k = currentTestNumber(book);  // 1.
  const int c = layout::scoreCol(k);
  const int last = layout::lastStudentRow(book);

  host::Worksheet& raw = layout::sheet(book, layout::kRawScore);  // 2.
  raw.Select();
  const std::array<std::string, 5> formulas = scratchFormulas(c);
  for (std::size_t i = 0; i < formulas.size(); ++i)
    raw.Cells(layout::kScratchFirstRow + static_cast<int>(i), kScratchCol).FormulaR1C1(formulas[i]);

  // 3. A column without a number leaves an error value in the mean: reading
  // it fails here, and the scratch formulas stay until a run gets further.
  const host::Variant deviation = raw.Cells(kDeviationRow, kScratchCol).Value();
  const double mean = convert::arithmeticValue(raw.Cells(kMeanRow, kScratchCol).Value());
  const double s = convert::arithmeticValue(deviation);
  raw.Range(raw.Cells(layout::kScratchFirstRow, kScratchCol), raw.Cells(layout::kScratchLastRow, kScratchCol))
      .ClearContents();

  host::Worksheet& standard = layout::sheet(book, layout::kStandardScore);
  standard.Select();  // 4.
  // Equal marks (or a single one) leave no spread: s is 0 and the first
  // mark's division fails.
  for (int i = layout::kFirstStudentRow; i <= last; ++i)  // 5.
    writeDerived(standard.Cells(i, c), raw.Cells(i, c).Value(), [&](double mark) { return quotient(mark - mean, s); });
  standard.Cells(layout::kFirstStudentRow, c).Select();  // 6.
}

}  // namespace tallowin::scores
