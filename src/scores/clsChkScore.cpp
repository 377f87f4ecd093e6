#include "scores/clsChkScore.h"

#include <string>

#include "frame/Convert.h"
#include "frame/LayoutCells.h"
#include "scores/CurrentTest.h"

namespace tallowin::scores {
namespace {

const std::string kNotANumber = "此单元格的内容不是数值型的，因此不会计入统计与分析。请修改。";
const std::string kOutOfRange = "此单元格的数值超过了你设定的有效范围，请校对。";
// A mark in a row without a name belongs to no student, yet the statistics
// and the standard scores' mean count it.
const std::string kNoStudent = "此单元格所在的行没有学生姓名，但它会计入统计与分析。请修改。";
const std::string kWarningTitle = "警告";
const std::string kNotPassed = "校验完毕，但部分单元格存在有问题。";
const std::string kNotPassedTitle = "未通过";

// Both limits are inclusive. Anything that is not a number (a text, a
// boolean, an error value) counts as above every number, so it fails here
// as well as in the number check.
bool outsideRange(const host::Variant& mark, double fullMark) {
  if (!mark.isNumber()) return true;
  return mark.asNumber() > fullMark || mark.asNumber() < 0;
}

}  // namespace

void clsChkScore::ChkScore() {
  host::Application& app = host::attach();
  host::Workbook& book = app.ActiveWorkbook();
  host::Worksheet& settings = layout::settings(book);
  const int k = currentTestNumber(book);  // 1.
  const double fullMark = convert::arithmeticValue(settings.Cells(layout::testRow(k), layout::kFullMarkCol).Value());
  const int last = layout::lastStudentRow(book);

  host::Worksheet& raw = layout::sheet(book, layout::kRawScore);  // 2.
  raw.Select();
  const int c = layout::scoreCol(k);

  bool problem = false;
  auto warn = [&](const host::Range& cell, const std::string& message) {
    cell.Select();
    host::MsgBox(message, host::vbOKOnly + host::vbExclamation, kWarningTitle);
    problem = true;
  };
  // 3. The class's marks, then any mark further down in reach of the
  // statistics; each mark of a row without a name is pointed at too.
  for (int i = layout::kFirstStudentRow; i <= layout::kLastRow; ++i) {
    const host::Range cell = raw.Cells(i, c);
    const host::Variant mark = cell.Value();
    if (mark == host::Variant("")) continue;
    if (i <= last && !app.IsNumber(cell)) warn(cell, kNotANumber);
    if (i <= last && outsideRange(mark, fullMark)) warn(cell, kOutOfRange);
    if (raw.Cells(i, layout::kNameCol).Value() == host::Variant("")) warn(cell, kNoStudent);
  }

  raw.Cells(layout::kFirstStudentRow, c).Select();                         // 4.
  if (problem) host::MsgBox(kNotPassed, host::vbOKOnly, kNotPassedTitle);  // 5.
}

}  // namespace tallowin::scores
