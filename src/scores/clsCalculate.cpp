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
// squared deviations, the number of entries, the variance, the standard
// deviation s (population form) and the mean m.
std::array<std::string, 5> scratchFormulas(int c) {
  const std::string marks = markColumn(c);
  return {"=DEVSQ(" + marks + ")", "=COUNTA(" + marks + ")", "=R[-2]C/R[-1]C", "=SQRT(R[-1]C)",
          "=AVERAGE(" + marks + ")"};
}
constexpr int kDeviationRow = layout::kScratchFirstRow + 3;  // A1004: s
constexpr int kMeanRow = layout::kScratchFirstRow + 4;       // A1005: m
constexpr int kScratchCol = 1;

// An empty cell has no mark; nor has an absence note (缺考): it is skipped
// like an empty cell, so that the students below it still get their scores
// instead of the run ending at the note.
bool isNoMark(const host::Variant& value) { return value == host::Variant("") || convert::isTextNote(value); }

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
  converted.Select();                                       // 2.
  for (int i = layout::kFirstStudentRow; i <= last; ++i) {  // 3.
    const host::Variant mark = raw.Cells(i, c).Value();
    if (isNoMark(mark)) continue;
    converted.Cells(i, c).Value(convert::roundHalfEven(convert::arithmeticValue(mark) * ratio, 1));
  }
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
  standard.Select();                                        // 4.
  for (int i = layout::kFirstStudentRow; i <= last; ++i) {  // 5.
    const host::Variant mark = raw.Cells(i, c).Value();
    if (isNoMark(mark)) continue;
    // Equal marks (or a single one) leave no spread: s is 0 and this fails.
    const double z = quotient(convert::arithmeticValue(mark) - mean, s);
    standard.Cells(i, c).Value(convert::roundHalfEven(z, 1));
  }
  standard.Cells(layout::kFirstStudentRow, c).Select();  // 6.
}

}  // namespace tallowin::scores
