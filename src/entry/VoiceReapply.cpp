#include "entry/VoiceReapply.h"

#include <map>
#include <optional>
#include <string>
#include <variant>

#include "frame/Convert.h"
#include "frame/Layout.h"
#include "frame/LayoutCells.h"
#include "host/ColumnName.h"
#include "host/Host.h"

namespace tallowin::entry {
namespace {

constexpr int kEnter = 13;

std::string textAt(host::Worksheet& sheet, int row, int col) {
  return convert::valueText(sheet.Cells(row, col).Value());
}

// The rows of the class list that hold each name.
std::map<std::string, std::vector<int>> rowsByName(host::Worksheet& raw) {
  std::map<std::string, std::vector<int>> rows;
  for (int row = layout::kFirstStudentRow; row <= layout::kLastRow; ++row)
    if (std::string name = textAt(raw, row, layout::kNameCol); !name.empty()) rows[std::move(name)].push_back(row);
  return rows;
}

// The row the mark's student is in now, or why it cannot be told.
std::variant<int, std::string> studentRow(const std::map<std::string, std::vector<int>>& rows, const TypedMark& mark) {
  const auto found = rows.find(mark.name);
  if (found == rows.end()) return std::string("名单中已没有这个学生");
  const std::vector<int>& holding = found->second;
  for (const int row : holding)
    if (row == mark.row) return row;
  if (holding.size() == 1) return holding.front();
  return "名单中有 " + std::to_string(holding.size()) + " 个同名的学生，不知道是哪一个";
}

// Only the keys of a keyboard reach the box; anything else in a journal
// edited by hand is not typed (a line feed would be Enter).
bool typable(const std::string& typed) {
  for (const char c : typed)
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) return false;
  return true;
}

// Writes one mark through the form; the reason when it is not written.
std::optional<std::string> retype(frmSpeakNum& form, host::Worksheet& raw,
                                  const std::map<std::string, std::vector<int>>& rows, TypedMark& mark) {
  const std::string column = host::columnName(mark.column);
  if (mark.sheet != layout::kRawScore) return "不是“" + std::string(layout::kRawScore) + "”工作表的成绩";
  if (mark.column < layout::scoreCol(1) || mark.column > layout::kLastCol ||
      testNameOfColumn(raw.Parent(), mark.column) != mark.test)
    return "“" + std::string(layout::kRawScore) + "”第 " + column + " 列已不是考试“" + mark.test + "”";
  const std::variant<int, std::string> row = studentRow(rows, mark);
  if (const auto* reason = std::get_if<std::string>(&row)) return *reason;
  if (!typable(mark.typed)) return std::string("输入的内容不是键盘能打出的成绩");

  mark.row = std::get<int>(row);
  form.MarkCol = static_cast<std::int16_t>(mark.column);
  form.CurRow = mark.row;
  form.setNameText(mark.name);
  form.setMarkText({});
  for (const char key : mark.typed) form.typeKey(static_cast<unsigned char>(key));
  form.typeKey(kEnter);
  if (form.CurRow == mark.row + 1) return std::nullopt;
  form.setMarkText({});
  return "没能写入“" + std::string(layout::kRawScore) + "”工作表：" + form.lblStatus.Caption;
}

}  // namespace

std::vector<ReappliedMark> reapplyMarks(frmSpeakNum& form, const std::vector<TypedMark>& marks) {
  form.chk2Digit.Value = false;
  form.chkReadNum.Value = false;
  form.chkReadName.Value = false;
  host::Worksheet& raw = layout::sheet(host::attach().Workbooks()(form.bookName()), layout::kRawScore);
  const std::map<std::string, std::vector<int>> rows = rowsByName(raw);
  std::vector<ReappliedMark> outcomes;
  for (const TypedMark& typed : marks) {
    ReappliedMark outcome{typed, {}};
    if (std::optional<std::string> reason = retype(form, raw, rows, outcome.mark)) outcome.reason = std::move(*reason);
    outcomes.push_back(std::move(outcome));
  }
  return outcomes;
}

}  // namespace tallowin::entry
