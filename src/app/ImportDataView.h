#pragma once

#include <QDialog>

#include "entry/frmImportData.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollBar;
class QTableWidget;

namespace tallowin::app {

class MainWindow;

// The import dialog (frmImportData) over its model: the file chooser, the
// sheet list, the title row with its scroll arrows, the name and mark
// column lists, Import and Close; beside them the preview the command line
// gives (import --preview): per student the mark now, the mark the import
// would write and why a student would be left as is, worked out afresh
// whenever a choice changes and before anything is written. Each change
// goes to the model's handler through the window's user actions; the
// widgets then show what the model holds. Not modal.
class ImportDataView : public QDialog {
 public:
  ImportDataView(entry::frmImportData& form, MainWindow& window);
  void formGone();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Runs a handler of the model, then shows the model again.
  void handle(const std::function<void(entry::frmImportData&)>& handler);
  void sync();
  void showPreview();

  entry::frmImportData* form_;
  MainWindow& window_;
  QLineEdit* fileName_;
  QComboBox* sheets_;
  QLineEdit* titleRow_;
  QScrollBar* titleScroll_;
  QListWidget* names_;
  QListWidget* marks_;
  QLabel* summary_;
  QTableWidget* preview_;
};

}  // namespace tallowin::app
