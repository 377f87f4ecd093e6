#include "testlist/clsDelStu.h"

#include <array>
#include <string>
#include <string_view>

#include "frame/Convert.h"
#include "frame/LayoutCells.h"
#include "host/Host.h"
#include "testlist/Messages.h"

namespace tallowin::testlist {
namespace {

// The sheets that keep student i of the class in the same row, in the order
// their rows are deleted.
constexpr std::array<std::string_view, 4> kStudentSheets{layout::kRawScore, layout::kConvertedScore,
                                                         layout::kStandardScore, layout::kSubjectRank};

// The text without its leading and trailing spaces (blanks only, as the
// add-in trims).
std::string_view trimSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Whether a name cell holds the answer, compared as text exactly as typed;
// a cell with an error value holds no name.
bool holdsName(const host::Variant& cell, const std::string& name) {
  return !cell.isError() && convert::valueText(cell) == name;
}

}  // namespace

void clsDelStu::DelStu() {
  host::Application& app = host::attach();
  host::Workbook& book = app.ActiveWorkbook();

  const int last = layout::lastStudentRow(book);  // 1.
  host::Worksheet& raw = layout::sheet(book, layout::kRawScore);
  raw.Select();                                                                         // 2.
  const std::string s = host::InputBox(text::kWhichStudent, text::kWhichStudentTitle);  // 3.
  if (trimSpaces(s).empty()) return;                                                    // 4.

  for (int i = layout::kFirstStudentRow; i <= last; ++i) {  // 5.
    if (!holdsName(raw.Cells(i, layout::kNameCol).Value(), s)) continue;
    for (std::string_view sheet : kStudentSheets) layout::sheet(book, sheet).Rows(i).Delete();
    host::MsgBox(text::studentDeleted(s), host::vbOKOnly, text::kDeletedTitle);
    return;
  }
  host::MsgBox(text::kStudentNotFound);  // 6.
}

}  // namespace tallowin::testlist
