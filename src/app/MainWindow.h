#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QPointer>

#include "app/AddInMenus.h"
#include "app/AppSession.h"
#include "app/GridView.h"
#include "app/PrintPreview.h"
#include "app/UndoList.h"
#include "app/WindowPrompts.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTabBar;
class QTimer;

namespace tallowin::app {

// How a run of the window ended, in the command line's exit statuses.
struct RunOutcome {
  bool hostError = false;         // a command or an entry failed with the host's error (1)
  bool fileError = false;         // a file could not be read or written (2)
  std::optional<int> stopped;     // the run cannot go on: 2 a bad script, 3 a box left unanswered
  std::vector<std::string> told;  // what the run told on the way, for standard error

  int status() const;
};

// The window a teacher works in: the menus (the host's own and the
// add-in's, built from the host's command bars), the name box and the edit
// line, the grid of the active sheet and its sheet tabs. Every change a
// teacher makes goes through the host's user actions; after each one the
// window is drawn again from the host's model.
class MainWindow : public QMainWindow, public GridHost {
 public:
  MainWindow(AppSession& session, WindowPrompts& prompts);

  // Opens the file, or offers to make a new class workbook when it is
  // missing (or none was named); false when no workbook could be opened.
  bool startWith(const std::optional<std::string>& file);

  // What the tabs' context menu does, after its dialog.
  bool renameSheetTab(const std::string& name, const std::string& newName);
  bool deleteSheetTab(const std::string& name);
  // Closes the workbook without asking or saving (its closing macro runs).
  void closeBook();
  // Draws the window again from the host's model.
  void refresh();
  // Opens the print preview of a sheet (MainWindowPreview.cpp); false when
  // there is no such sheet or nothing on it to print (the teacher is told).
  bool previewSheet(const std::string& name);
  PrintPreview* preview() { return preview_; }

  GridView* grid() { return grid_; }
  QTabBar* tabs() { return tabs_; }
  QLineEdit* nameBox() { return nameBox_; }
  QLineEdit* editLine() { return editLine_; }
  RunOutcome& outcome() { return outcome_; }
  AppSession& session() { return session_; }
  WindowPrompts& prompts() { return prompts_; }

  // GridHost
  host::Worksheet* activeSheet() override;
  void perform(const std::function<void()>& action) override;
  bool typeEntry(host::Worksheet& sheet, engine::CellPos pos, const std::string& text) override;
  void editingChanged(const QString& text) override;
  void clearSelection() override;

  // Ctrl+Z and Ctrl+Y: the teacher's latest entry taken back, or done again.
  void undoEntry();
  void redoEntry();
  // The recovery timer's tick: the recovery copy written when the workbook
  // has unsaved changes (a failure is told on the status bar, and the next
  // change tries again). An action under way (a command waiting on a box)
  // puts it off until it ends.
  void recoveryTick();
  QTimer* recoveryTimer() { return recoveryTimer_; }
  // A command ran: what the teacher typed before can no longer be undone.
  void commandRan() override { undoList_.clear(); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildMenus();
  void rebuildCommandBarMenus();
  void runControl(const host::CommandBarControl& control);
  void closeDialogsWithoutView();
  void notice(const std::string& text, int icon);
  // Draws the window again after an action; `wasOpen`: a workbook was open
  // when the action began.
  void afterAction(bool wasOpen);
  // Asks whether to keep the changes when the workbook has any; false when
  // the teacher cancels (or saving failed).
  bool settleChanges();
  void saveBook();
  void saveBookAs();
  void printSheet();
  void newBook();
  void openBook();
  // Opens a class workbook file in the window, as all opening does.
  void openWorkbookFile(const std::string& path);
  void syncTabs();
  void goToAddress();
  void tabMenu(const QPoint& at);
  void copySelection();
  void cutSelection();
  void pasteClipboard();
  // A command closed the workbook: the teacher may open it again as it was
  // last saved.
  void offerToReopen(const std::string& path);

  AppSession& session_;
  WindowPrompts& prompts_;
  GridView* grid_;
  QTabBar* tabs_;
  QLineEdit* nameBox_;
  QLineEdit* editLine_;
  QAction* save_ = nullptr;
  QAction* saveAs_ = nullptr;
  QAction* clear_ = nullptr;
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
  QAction* cut_ = nullptr;
  QAction* print_ = nullptr;
  QAction* previewEntry_ = nullptr;
  QTimer* recoveryTimer_;
  int acting_ = 0;  // actions under way, nested when a box's event loop runs another
  QAction* copy_ = nullptr;
  QAction* paste_ = nullptr;
  std::vector<QMenu*> commandBarMenus_;
  MenuShape shownShape_;
  bool syncing_ = false;
  bool closing_ = false;
  QPointer<PrintPreview> preview_;
  // A preview reads its sheet: it closes when the sheet or the workbook goes.
  void closePreviewOfGoneSheet();
  QString note_;  // what the last action has to tell on the status bar (saved, printed)
  RunOutcome outcome_;
  UndoList undoList_;
  bool clipboardHasText_ = false;
  std::string copiedText_;  // what the last copy put on the system clipboard
  std::string openPath_;    // the file of the workbook open, to offer it again once a command closed it
};

}  // namespace tallowin::app
