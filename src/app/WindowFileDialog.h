#pragma once

#include <optional>
#include <string>

#include <QPointer>
#include <QWidget>

#include "host/FileDialog.h"

namespace tallowin::app {

class WindowPrompts;

// The host's file chooser as the system's open-file dialog, with the
// add-in's filter ("Excel工作簿(*.xls)|*.xls": a name and its patterns,
// pair after pair) and every file as a second choice, since a source may be
// any workbook the import reads. While a replay runs, it takes the next
// queued answer instead: a path (from the current folder) or "cancel".
class WindowFileDialog : public host::FileDialog {
 public:
  explicit WindowFileDialog(WindowPrompts& prompts) : prompts_(prompts) {}
  void setParentWindow(QWidget* window) { parent_ = window; }
  std::optional<std::string> openFile(const std::string& title, const std::string& filter) override;

 private:
  WindowPrompts& prompts_;
  QPointer<QWidget> parent_;
};

// The add-in's filter in the form Qt's dialog reads: "Excel工作簿 (*.xls)".
QString qtFileFilter(const std::string& filter);

}  // namespace tallowin::app
