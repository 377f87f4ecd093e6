// The largest class the benchmarks that open, print or draw a class
// workbook work on: the prepared workbook with kLargestClass students and
// `tests` tests, every mark from the one fixed sequence.
#pragma once

#include <string>

#include "bench_marks.h"
#include "frame/Layout.h"
#include "frame/SheetProtection.h"
#include "host/Host.h"
#include "workbook/ClassWorkbook.h"

namespace tallowin::bench {

// Builds the prepared class workbook in the empty `book`, with the tests
// named on the Settings sheet and over the Raw Score columns, and the
// students' numbers, names and marks.
inline void buildLargestClass(host::Workbook& book, int tests) {
  workbook::buildClassWorkbook(book);
  host::Worksheet& raw = book.Worksheets(layout::kRawScore);
  host::Worksheet& settings = book.Worksheets(layout::kSettings);
  Marks marks;
  layout::unprotectSettings(book);
  for (int k = 1; k <= tests; ++k) {
    settings.Cells(layout::testRow(k), layout::kTestNumberCol).Value(k);
    settings.Cells(layout::testRow(k), layout::kTestNameCol).Value("第" + std::to_string(k) + "次");
    raw.Cells(layout::kHeadingRow, layout::scoreCol(k)).Value("第" + std::to_string(k) + "次");
  }
  layout::protectSettings(book);
  for (int i = 1; i <= kLargestClass; ++i) {
    const int row = layout::kFirstStudentRow + i - 1;
    raw.Cells(row, layout::kNumberCol).Value(i);
    raw.Cells(row, layout::kNameCol).Value("学生" + std::to_string(i));
    for (int k = 1; k <= tests; ++k) raw.Cells(row, layout::scoreCol(k)).Value(marks.next());
  }
}

}  // namespace tallowin::bench
