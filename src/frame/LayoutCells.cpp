#include "frame/LayoutCells.h"

#include "engine/Coercion.h"
#include "frame/Convert.h"

namespace tallowin::layout {
namespace {

// A cell's value used in arithmetic, as the add-in's code adds to it: a
// number, an empty cell as 0, a text that reads as a number; else the host's
// type-mismatch error.
double arithmeticValue(const host::Variant& value) {
  const auto number = engine::toNumber(value);
  if (std::holds_alternative<engine::ErrorCode>(number))
    throw host::Error(host::kTypeMismatch, "类型不匹配：单元格中不是数字");
  return std::get<double>(number);
}

}  // namespace

host::Worksheet& sheet(host::Workbook& book, std::string_view name) { return book.Worksheets(name); }

host::Worksheet& settings(host::Workbook& book) { return book.Worksheets(kSettings); }

int currentTest(host::Workbook& book) { return convert::toInt16(settings(book).Range(kCurrentTest).Value()); }

int lastStudentRow(host::Workbook& book) {
  return convert::toInt16(arithmeticValue(settings(book).Range(kStudentCount).Value()) + 2);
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
