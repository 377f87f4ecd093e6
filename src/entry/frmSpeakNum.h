#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "host/Forms.h"

namespace tallowin::host {
class Workbook;
}

namespace tallowin::entry {

// The parts of the dialog's controls that its handlers and a front end use.
struct FormFont {
  std::string Name;
  double Size = 9;
};

struct FormLabel {
  std::string Caption;
  long ForeColor = 0;  // RGB as the host packs it: red + green·256 + blue·65536
  bool Visible = true;
};

struct FormTextBox {
  std::string Text;
  bool Locked = false;  // read-only
  FormFont Font;
};

struct FormCheckBox {
  std::string Caption;
  bool Value = false;
};

struct FormButton {
  std::string Caption;
};

// A mark as the voice keyboard wrote it: enough to write it again, through
// the keyboard, into the workbook read afresh from its file.
struct TypedMark {
  std::string sheet;  // the Raw Score sheet
  int row = 0;
  int column = 0;
  std::string test;   // the test's name in the Settings sheet's list
  std::string name;   // the student in the row
  std::string typed;  // the box's text, before it was read as a number
  bool operator==(const TypedMark&) const = default;
};

// The name the Settings sheet's test list gives the test whose marks are in
// `column` of the Raw Score sheet; empty for a column that holds no test.
std::string testNameOfColumn(host::Workbook& book, int column);

// The voice keyboard: marks of the current test typed student after student
// in the order of the class list, each key read aloud as it is pressed and,
// when asked, each name spoken as the student comes up. Modeless; it keeps
// its student (CurRow) and the test's column (MarkCol) from its set-up until
// it is unloaded.
//
// Every handler skips a step that fails and goes on, with two exceptions
// that keep marks safe: a mark that cannot be written stays in the box and
// the student stays current; a mark is written only while the current row
// still holds the student whose name the box shows. Rows without a name
// inside the class list are passed over. After the last student the name
// box is empty and a commit writes nothing.
class frmSpeakNum : public host::UserForm {
 public:
  static constexpr std::string_view kName = "frmSpeakNum";
  std::string_view Name() const override { return kName; }

  std::string Caption = "语音键盘输入";
  FormLabel lblNote{"说明：适用于从第一个学生开始，依次输入成绩。", 0 + 128 * 256 + 128 * 65536};
  FormLabel lblName{"学生"};
  FormTextBox txtName{{}, true, {"宋体", 12}};
  FormLabel lblMark{"成绩"};
  FormTextBox txtMark{{}, false, {"宋体", 12}};  // first in tab order: it has the focus
  FormCheckBox chk2Digit{"成绩均为2位数（免敲回车）", false};
  FormCheckBox chkReadNum{"语音键盘（读出按键的数值）", true};
  FormCheckBox chkReadName{"读出学生姓名（Excel2003适用）", false};
  FormButton btnClose{"关闭"};
  // Why the last commit wrote nothing; hidden while all goes well.
  FormLabel lblStatus{{}, 255, false};

  int CurRow = 0;
  std::int16_t MarkCol = 0;

  // Told of each mark just written, before the next student comes up, so a
  // front end can keep it safe until the workbook is saved. It must not throw.
  std::function<void(const TypedMark&)> onMarkWritten;

  // ---- the events ----
  void UserForm_Initialize() override;
  // Before the key reaches txtMark; the key is never changed or swallowed.
  void txtMark_KeyPress(int& KeyAscii);
  void txtMark_Change();
  void txtName_Change();
  void btnClose_Click();
  void UserForm_QueryClose(int& Cancel, int CloseMode) override;
  void UserForm_Terminate() override;

  // ---- what a front end forwards ----
  // A key typed into txtMark: its KeyPress runs, then a character key
  // reaches the box (Enter does not: the box is one line) and its Change runs.
  void typeKey(int KeyAscii);
  // Backspace in txtMark: the last character goes and Change runs.
  void eraseKey();

  // Sets the box's text as the user or the code would; its Change runs.
  void setMarkText(std::string text);
  void setNameText(std::string text);

  // The class workbook the dialog was opened on and writes to.
  const std::string& bookName() const { return bookName_; }

 private:
  void commit();
  void showStatus(std::string text);

  std::string bookName_;  // the class workbook the dialog was opened on
};

// The sound file of a key, "8.wav" for 8 (code 56); empty for a key that
// has no sound.
std::string_view keySoundFile(int keyAscii);

}  // namespace tallowin::entry
