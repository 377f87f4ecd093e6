#include "scores/clsOrder.h"

#include <string>

#include "frame/LayoutCells.h"
#include "scores/CurrentTest.h"

namespace tallowin::scores {
namespace {

const std::string kRankHeading = "名次";

// The rank of the mark to the left among the marks of rows 3 to `last` of
// that column: highest first, ties share a rank and skip the ones after.
std::string rankFormula(int last) {
  return "=RANK(RC[-1],R" + std::to_string(layout::kFirstStudentRow) + "C[-1]:R" + std::to_string(last) + "C[-1])";
}

}  // namespace

void clsOrder::Order() {
  host::Application& app = host::attach();
  host::Workbook& book = app.ActiveWorkbook();
  const int k = currentTestNumber(book);  // 1.
  host::Worksheet& raw = layout::sheet(book, layout::kRawScore);
  host::Worksheet& ranks = layout::sheet(book, layout::kSubjectRank);
  ranks.Select();
  const int markCol = layout::rankMarkCol(k);
  const int rankCol = layout::rankCol(k);

  // 2. The test name, then the marks of every student row. A copy keeps
  // each value as it is: a mark typed as text stays text, as on the Raw
  // Score sheet.
  const int last = layout::lastStudentRow(book);
  for (int r = layout::kHeadingRow; r <= last; ++r)
    ranks.Cells(r, markCol).StoreValue(raw.Cells(r, layout::scoreCol(k)).Value());

  ranks.Cells(layout::kHeadingRow, rankCol).Value(kRankHeading);  // 3.

  ranks.Cells(layout::kFirstStudentRow, rankCol).Select();  // 4.
  if (last < layout::kFirstStudentRow) return;              // no student: nothing to rank
  app.ActiveCell().FormulaR1C1(rankFormula(last));

  const host::Range rankCells = ranks.Range(ranks.Cells(layout::kFirstStudentRow, rankCol), ranks.Cells(last, rankCol));
  rankCells.FillDown();  // 5.

  rankCells.Copy();  // 6.
  app.Selection().range().PasteSpecial({.Paste = host::xlPasteValues,
                                        .Operation = host::xlPasteSpecialOperationNone,
                                        .SkipBlanks = false,
                                        .Transpose = false});
  app.CutCopyMode(0);

  // A row without a name (an empty row in the class list) holds no student,
  // so it shows no rank: neither RANK's error value for its empty mark nor
  // the rank of a mark nobody owns (the score check points at that mark).
  for (int r = layout::kFirstStudentRow; r <= last; ++r)
    if (raw.Cells(r, layout::kNameCol).Value() == host::Variant("")) ranks.Cells(r, rankCol).ClearContents();
}

}  // namespace tallowin::scores
