#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tallowin::app {

// One user action of a replay script, a JSON object on a line of its own:
//   {"menu": "Tallowin(B)/快速录入成绩/输入一个隐藏一个"}  a menu entry, by the captions shown (no "&")
//   {"tab": "试卷分"}                a click on a sheet tab
//   {"cell": "C3"}                   a click on a cell of the active sheet
//   {"type": "85\n"}                 text committed as the input method does; \n is Enter, \t Tab
//   {"key": "Ctrl+S"}                a key with its modifiers
//   {"answer": "yes"}                for the next box: ok, cancel, yes, no, close, or an input box's text
//   {"rename": ["折算分", "我的表"]}  a tab renamed
//   {"delete": "标准分"}             a tab deleted
//   {"shot": "name"}                 the window as NAME.png in the shots folder
//   {"close": true}                  the window's close button
//   {"control": "btnAddTestOK"}      a click on a button, wherever its sheet is
//   {"control": "Drop Down 12", "value": 2}  an item chosen, a scroll bar moved
//   {"pick": "折算分"}               an entry chosen from the active cell's list
//   {"preview": "报表"}              the print preview of a sheet opened (文件/打印预览 on its tab)
//   {"page": 2}                      the preview's page turned to the 2nd by its buttons
//   {"dialog": "frmImportData", "set": {"txtTitleRow": "1"}, "click": "btnImport"}
//   {"dialog": "frmSpeakNum", "type": "85\n"}
//                                    in an open dialog (a form by its name, or "printPreview"):
//                                    its controls set by name, then text typed, then a button clicked
// Blank lines are skipped.
struct ReplayStep {
  enum class Kind {
    Menu,
    Tab,
    Cell,
    Type,
    Key,
    Answer,
    Rename,
    Delete,
    Shot,
    Close,
    Control,
    Pick,
    Preview,
    Page,
    Dialog
  };
  Kind kind = Kind::Close;
  std::string text;
  std::string second;        // the new name of a rename
  std::optional<int> value;  // a control's new value
  // A dialog's step: the controls set (in the order of their names), the
  // text typed, the button clicked.
  std::vector<std::pair<std::string, std::string>> settings;
  std::string typed;
  std::string click;
  int line = 0;  // in the script, from 1
};

// A script that cannot be read: the text names the line and what is wrong.
class BadScript : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a whole script; raises BadScript at the first line that is not one step.
std::vector<ReplayStep> parseReplayScript(const std::string& text);

}  // namespace tallowin::app
