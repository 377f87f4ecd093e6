#include "entry/frmSpeakNum.h"

#include <array>
#include <filesystem>
#include <utility>

#include "frame/Convert.h"
#include "frame/LayoutCells.h"
#include "frame/Skip.h"
#include "host/Characters.h"
#include "host/Host.h"

namespace tallowin::entry {
namespace {

constexpr int kEnter = 13;
constexpr int kBackspace = 8;
constexpr int kFirstPrintable = 32;  // the blank
constexpr int kLastAscii = 126;

struct KeySound {
  int keyAscii;
  std::string_view file;
};

constexpr std::array<KeySound, 16> kKeySounds{{
    {'0', "0.wav"},
    {'1', "1.wav"},
    {'2', "2.wav"},
    {'3', "3.wav"},
    {'4', "4.wav"},
    {'5', "5.wav"},
    {'6', "6.wav"},
    {'7', "7.wav"},
    {'8', "8.wav"},
    {'9', "9.wav"},
    {'.', "point.wav"},
    {'+', "plus.wav"},
    {'-', "minus.wav"},
    {'*', "multiply.wav"},
    {'/', "divide.wav"},
    {kEnter, "enter.wav"},
}};

constexpr const char* kClassDone = "全班学生的成绩都已录入。";
constexpr const char* kNotWritten = "这个成绩没有写入“试卷分”工作表，请检查工作表后再按回车。";
constexpr const char* kListChanged = "学生名单已经改动，这个成绩没有写入：请关闭语音键盘后重新打开。";
constexpr const char* kNoTest = "没有当前考试，成绩没有写入：请先在“设置”工作表中确定考试。";

// The dialog stays with the workbook it was opened on, even when another
// workbook becomes the active one.
host::Worksheet& rawScore(const std::string& bookName) {
  return host::attach().Workbooks()(bookName).Worksheets(layout::kRawScore);
}

std::string nameInRow(host::Worksheet& raw, int row) {
  if (row > layout::kLastRow) return {};
  return convert::valueText(raw.Cells(row, layout::kNameCol).Value());
}

bool isTestColumn(int col) { return col >= layout::scoreCol(1) && col <= layout::kLastCol; }

// The student's row the keyboard goes to from `row`: a row without a name
// above the class's last name belongs to nobody and is passed over, so the
// students below a gap in the list get their marks too; past the last name
// it is `row` itself, whose empty name ends the class.
int studentRowFrom(host::Workbook& book, int row) {
  host::Worksheet& raw = layout::sheet(book, layout::kRawScore);
  const int lastName = layout::lastNameRow(book);
  for (int r = row; r <= lastName; ++r)
    if (!nameInRow(raw, r).empty()) return r;
  return row;
}

}  // namespace

std::string testNameOfColumn(host::Workbook& book, int column) {
  if (!isTestColumn(column)) return {};
  const int k = column - layout::scoreCol(0);
  return convert::valueText(layout::settings(book).Cells(layout::testRow(k), layout::kTestNameCol).Value());
}

std::string_view keySoundFile(int keyAscii) {
  for (const KeySound& key : kKeySounds)
    if (key.keyAscii == keyAscii) return key.file;
  return {};
}

void frmSpeakNum::UserForm_Initialize() {
  host::Workbook& book = host::attach().ActiveWorkbook();
  bookName_ = book.Name();
  CurRow = studentRowFrom(book, layout::kFirstStudentRow);
  setNameText(nameInRow(layout::sheet(book, layout::kRawScore), CurRow));
  // D2 + 2, the current test's column (scoreCol(k) is k + 2)
  MarkCol = convert::toInt16(convert::arithmeticValue(layout::settings(book).Range(layout::kCurrentTest).Value()) +
                             layout::scoreCol(0));
}

void frmSpeakNum::txtMark_KeyPress(int& KeyAscii) {
  frame::skipErrors([&] {  // 1.
    if (!chkReadNum.Value) return;
    const std::string_view file = keySoundFile(KeyAscii);
    if (file.empty()) return;
    host::Application& app = host::attach();
    app.sound().play((std::filesystem::path(app.settings().soundFolder()) / file).string());
  });
  if (KeyAscii == kEnter) commit();  // 2.
}

void frmSpeakNum::txtMark_Change() {
  if (chk2Digit.Value && host::codePointCount(txtMark.Text) == 2) commit();
}

void frmSpeakNum::txtName_Change() {
  frame::skipErrors([&] {
    if (chkReadName.Value && !txtName.Text.empty()) host::attach().Speech().Speak(txtName.Text);
  });
}

void frmSpeakNum::btnClose_Click() {
  frame::skipErrors([&] { host::attach().forms().Unload(*this); });
}

void frmSpeakNum::UserForm_QueryClose(int& Cancel, int CloseMode) {
  (void)Cancel;  // the dialog always lets itself be closed
  (void)CloseMode;
}

// The voice keyboard switched screen updating off when it opened; the sheet
// is drawn again once it is closed.
void frmSpeakNum::UserForm_Terminate() {
  frame::skipErrors([&] { host::attach().ScreenUpdating(true); });
}

void frmSpeakNum::typeKey(int KeyAscii) {
  txtMark_KeyPress(KeyAscii);
  if (KeyAscii < kFirstPrintable || KeyAscii > kLastAscii) return;
  setMarkText(txtMark.Text + static_cast<char>(KeyAscii));
}

void frmSpeakNum::eraseKey() {
  int backspace = kBackspace;
  txtMark_KeyPress(backspace);
  if (txtMark.Text.empty()) return;
  std::string text = txtMark.Text;
  const std::size_t last = host::codePointOffset(text, host::codePointCount(text) - 1);
  text.erase(last);
  setMarkText(std::move(text));
}

void frmSpeakNum::setMarkText(std::string text) {
  txtMark.Text = std::move(text);
  txtMark_Change();
}

void frmSpeakNum::setNameText(std::string text) {
  txtName.Text = std::move(text);
  txtName_Change();
}

// After the last student the name box is empty: the rows below the class
// list belong to nobody, so the mark is dropped and the dialog says so.
void frmSpeakNum::commit() {
  if (txtName.Text.empty()) {
    frame::skipErrors([&] { setMarkText({}); });
    showStatus(kClassDone);
    return;
  }
  if (!isTestColumn(MarkCol)) {  // no current test: column B would lose its names
    showStatus(kNoTest);
    return;
  }
  bool sameStudent = true;
  TypedMark mark;
  const bool written = frame::skipErrors([&] {  // 1.
    host::Workbook& book = host::attach().Workbooks()(bookName_);
    host::Worksheet& raw = book.Worksheets(layout::kRawScore);
    sameStudent = nameInRow(raw, CurRow) == txtName.Text;
    if (!sameStudent) throw host::Error(host::kRefused, kListChanged);
    mark = {std::string(layout::kRawScore),  CurRow,       MarkCol,
            testNameOfColumn(book, MarkCol), txtName.Text, txtMark.Text};
    raw.Cells(CurRow, MarkCol).Value(convert::leadingNumber(txtMark.Text));
  });
  if (!written) {  // the mark stays in the box, the student stays current
    showStatus(sameStudent ? kNotWritten : kListChanged);
    return;
  }
  if (onMarkWritten) onMarkWritten(mark);
  lblStatus.Visible = false;
  frame::skipErrors([&] { setMarkText({}); });  // 2.
  ++CurRow;                                     // 3.
  frame::skipErrors([&] {
    CurRow = studentRowFrom(host::attach().Workbooks()(bookName_), CurRow);
    setNameText(nameInRow(rawScore(bookName_), CurRow));  // 4.
  });
}

void frmSpeakNum::showStatus(std::string text) {
  lblStatus.Caption = std::move(text);
  lblStatus.Visible = true;
}

}  // namespace tallowin::entry
