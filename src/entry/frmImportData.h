#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/clsImportData.h"
#include "host/Forms.h"
#include "host/Host.h"

namespace tallowin::entry {

// The dialog "导入成绩": the teacher picks a source file, one of its sheets,
// the row of the column titles and the name and mark columns, then imports
// the marks of the current test. The model keeps the controls' state and
// the event handlers; a front end shows the controls, sets a control's
// value as the teacher does and calls the handler of that event. Handlers
// that set a control themselves raise its event as the dialog would
// (selecting a sheet lists the columns; the scroll bar rewrites the title
// row, which lists them again).
//
// Every handler catches its own errors: the import tells the teacher
// "操作有误！", listing and closing skip a failing step. A front end never
// sees an error come out of a handler.
class frmImportData : public host::UserForm {
 public:
  static constexpr std::string_view kName = "frmImportData";

  struct Label {
    std::string Caption;
  };
  struct TextBox {
    std::string Text;
  };
  struct Button {
    std::string Caption;
  };
  // An editable text with a drop-down list: choosing an item sets both.
  struct ComboBox {
    std::vector<std::string> List;
    std::optional<std::size_t> ListIndex;
    std::string Text;
  };
  struct ListBox {
    std::vector<std::string> List;
    std::optional<std::size_t> ListIndex;  // nothing selected
  };
  struct ScrollBar {
    int Min = 0;
    int Max = 0;
    int Value = 0;
  };

  std::string_view Name() const override { return kName; }

  // ---- the controls, from top to bottom ----
  std::string Caption;
  Label fraCaption;  // the frame "说明"
  Label lblPurpose;
  Label lblSameNames;  // in dark cyan: kNoteColor
  Label lblFileName;
  TextBox txtFileName;
  Button btnOpenFile;
  Label lblSheets;
  ComboBox CmbSheets;
  Label lblTitleRow;
  TextBox txtTitleRow;
  ScrollBar VScroll1;
  Label lblName;
  ListBox lstName;
  Label lblMark;
  ListBox lstMark;
  Button btnImport;
  Button btnClose;
  // The control that has the focus, by name.
  std::string focused;

  static constexpr int kNoteColor = 0x808000;  // RGB(0, 128, 128), as the host stores colours

  // ---- what the dialog keeps while it is open ----
  // The source workbook, read only; null until a file is chosen.
  host::Workbook* SourceBook = nullptr;
  // The first column of the chosen sheet's used range minus 1: item p of
  // either list stands for column ColOffset + 1 + p.
  std::int16_t ColOffset = 0;

  // ---- events ----
  // Set-up: captions, the title row "2" and the scroll bar that steps it;
  // remembers the class workbook that is active, which the marks go into.
  void UserForm_Initialize() override;
  // "浏览...": the file chooser, then the source's sheets, the first selected.
  void btnOpenFile_Click();
  // A sheet chosen (also when the dialog selects one): lists its columns.
  void CmbSheets_Click();
  // A sheet name typed into the box: when it is one of the list's, that
  // item is chosen (and its columns listed); other text chooses nothing.
  void CmbSheets_Change();
  // The title row edited: lists the columns again. A number typed in also
  // moves the scroll bar there, so stepping goes on from what was typed.
  void txtTitleRow_Change();
  // The scroll bar moved: its value becomes the title row.
  void VScroll1_Change();
  // "开始导入": asks, then copies the marks of the students found by name.
  // Returns how it ended, which a front end acts on rather than on the
  // boxes' texts.
  ImportOutcome btnImport_Click();
  // "关闭": closes the source without saving and unloads the dialog.
  void btnClose_Click();
  // The window frame's close box does what "关闭" does.
  void UserForm_QueryClose(int& Cancel, int CloseMode) override;
  // The last handler: a source still open is closed without saving.
  void UserForm_Terminate() override;

  // What the import would do now, student by student, without asking or
  // writing: the same reading and matching as "开始导入". Raises the host's
  // error where the import would show "操作有误！".
  ImportPlan previewImport();

 private:
  host::Workbook& classBook() const;
  host::Workbook* openSourceBook() const;
  host::Worksheet& sourceSheet() const;
  void listColumns();
  void setTitleRow(const std::string& text);
  void closeSource();

  host::Workbook* classBook_ = nullptr;
};

}  // namespace tallowin::entry
