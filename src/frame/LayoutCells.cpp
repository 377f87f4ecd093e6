#include "frame/LayoutCells.h"

#include <algorithm>

#include "frame/Convert.h"

namespace tallowin::layout {

host::Worksheet& sheet(host::Workbook& book, std::string_view name) { return book.Worksheets(name); }

host::Worksheet& settings(host::Workbook& book) { return book.Worksheets(kSettings); }

int currentTest(host::Workbook& book) { return convert::toInt16(settings(book).Range(kCurrentTest).Value()); }

int lastNameRow(host::Workbook& book) {
  const host::Range last = sheet(book, kRawScore).Cells(kLastRow, kNameCol);
  if (!last.Value().isEmpty()) return kLastRow;
  return std::max(kHeadingRow, last.End(host::xlUp).Row());
}

int lastStudentRow(host::Workbook& book) {
  const int counted = convert::toInt16(convert::arithmeticValue(settings(book).Range(kStudentCount).Value()) + 2);
  return std::min(kLastRow, std::max(counted, lastNameRow(book)));
}

int countTests(host::Workbook& book, int col) {
  host::Worksheet& list = settings(book);
  int row = kFirstTestRow;
  while (row <= engine::kMaxRows && !(list.Cells(row, col).Value() == host::Variant(""))) ++row;
  return row - kFirstTestRow;
}

bool isMarker2000(host::Workbook& book) {
  return settings(book).Range(kVersionMarker).Value() == host::Variant(kMarker2000);
}

std::string testNameList(int lastTestRow) {
  return "$B$" + std::to_string(kFirstTestRow) + ":$B$" + std::to_string(lastTestRow);
}

std::string title(host::Workbook& book, std::string_view ending) {
  host::Worksheet& s = settings(book);
  std::string text;
  for (std::string_view cell : {kTitleFirst, kTitleLead, kClass, kSubject})
    text += convert::valueText(s.Range(cell).Value());
  return text + std::string(ending);
}

}  // namespace tallowin::layout
