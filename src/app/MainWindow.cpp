#include "app/MainWindow.h"

#include <chrono>
#include <filesystem>
#include <new>

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include "app/CellContent.h"
#include "app/SelectionSummary.h"
#include "app/WindowForms.h"
#include "cli/Cli.h"
#include "cli/DialogSubcommands.h"
#include "engine/Error.h"
#include "files/FileError.h"
#include "host/UserActions.h"
#include "workbook/Macros.h"

namespace tallowin::app {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

// The host's box for a macro that ends with an error it does not handle.
std::string runtimeErrorText(const host::Error& e) {
  return "运行时错误 " + std::to_string(e.number()) + "：\n\n" + e.what();
}

const char* kFileFilter = "Excel 工作簿 (*.xlsx *.xlsm)";

}  // namespace

int RunOutcome::status() const {
  if (stopped) return *stopped;
  if (fileError) return cli::kUsageError;
  if (hostError) return cli::kHostError;
  return cli::kDone;
}

MainWindow::MainWindow(AppSession& session, WindowPrompts& prompts)
    : session_(session),
      prompts_(prompts),
      grid_(new GridView(*this, this)),
      tabs_(new QTabBar(this)),
      nameBox_(new QLineEdit(this)),
      editLine_(new QLineEdit(this)),
      recoveryTimer_(new QTimer(this)) {
  recoveryTimer_->setSingleShot(true);
  recoveryTimer_->setInterval(std::chrono::milliseconds(session_.app().settings().recoveryInterval()));
  connect(recoveryTimer_, &QTimer::timeout, this, [this] { recoveryTick(); });
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* bar = new QHBoxLayout();
  bar->setContentsMargins(2, 2, 2, 2);
  nameBox_->setFixedWidth(90);
  nameBox_->setToolTip("名称框：活动单元格的地址；输入地址后按回车可转到该单元格");
  editLine_->setToolTip("编辑栏：活动单元格的值或公式");
  bar->addWidget(nameBox_);
  bar->addWidget(editLine_, 1);
  column->addLayout(bar);
  column->addWidget(grid_, 1);
  tabs_->setShape(QTabBar::TriangularSouth);
  tabs_->setExpanding(false);
  tabs_->setContextMenuPolicy(Qt::CustomContextMenu);
  column->addWidget(tabs_);
  setCentralWidget(central);
  statusBar()->showMessage("就绪");
  resize(1000, 680);

  connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
    if (syncing_ || index < 0) return;
    perform([&] {
      if (host::Workbook* book = session_.book()) book->Worksheets(index + 1).Activate();
    });
  });
  connect(tabs_, &QTabBar::customContextMenuRequested, this, [this](const QPoint& at) { tabMenu(at); });
  connect(nameBox_, &QLineEdit::returnPressed, this, [this] { goToAddress(); });
  connect(editLine_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (!grid_->editing()) grid_->startEntry(text, false);
    grid_->setEditorText(text);
    editLine_->setFocus();
  });
  connect(editLine_, &QLineEdit::returnPressed, this,
          [this] { grid_->commitEntry(editLine_->text(), EntryMove::Down); });
  // Whether another program's text waits on the clipboard, kept as it
  // changes rather than asked of the window system at every repaint.
  clipboardHasText_ = !QGuiApplication::clipboard()->text().isEmpty();
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
    clipboardHasText_ = !QGuiApplication::clipboard()->text().isEmpty();
    paste_->setEnabled(session_.book() && (session_.app().CutCopyMode() != 0 || clipboardHasText_));
  });
  buildMenus();
  refresh();
}

// ---- menus ----

void MainWindow::buildMenus() {
  QMenu* file = menuBar()->addMenu("文件(&F)");
  file->addAction("新建班级工作簿(&N)...", this, [this] { newBook(); });
  file->addAction("打开(&O)...", QKeySequence::Open, this, [this] { openBook(); });
  save_ = file->addAction("保存(&S)", QKeySequence::Save, this, [this] { saveBook(); });
  saveAs_ = file->addAction("另存为(&A)...", this, [this] { saveBookAs(); });
  file->addSeparator();
  print_ = file->addAction("打印(&P)...", QKeySequence::Print, this, [this] { printSheet(); });
  previewEntry_ = file->addAction("打印预览(&V)", this, [this] {
    if (host::Worksheet* sheet = activeSheet()) previewSheet(sheet->Name());
  });
  file->addSeparator();
  file->addAction("关闭(&C)", this, [this] { close(); });

  QMenu* edit = menuBar()->addMenu("编辑(&E)");
  undo_ = edit->addAction("撤销(&U)", QKeySequence::Undo, this, [this] { undoEntry(); });
  // Ctrl+Y as in the spreadsheet, besides the desktop's own redo key.
  redo_ = edit->addAction("重做(&R)", this, [this] { redoEntry(); });
  redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence::Redo});
  edit->addSeparator();
  cut_ = edit->addAction("剪切(&T)", QKeySequence::Cut, this, [this] { cutSelection(); });
  copy_ = edit->addAction("复制(&C)", QKeySequence::Copy, this, [this] { perform([&] { copySelection(); }); });
  paste_ = edit->addAction("粘贴(&P)", QKeySequence::Paste, this, [this] { pasteClipboard(); });
  edit->addSeparator();
  // The grid takes the Delete key itself, so it is only named here.
  clear_ = edit->addAction("清除内容(&A)\tDel", this, [this] { clearSelection(); });

  QMenu* view = menuBar()->addMenu("视图(&V)");
  QMenu* zoom = view->addMenu("缩放(&Z)");
  auto* zooms = new QActionGroup(this);
  for (int percent : {50, 75, 100, 125, 150, 200}) {
    QAction* choice =
        zoom->addAction(QString::number(percent) + "%", this, [this, percent] { grid_->setZoom(percent); });
    choice->setCheckable(true);
    choice->setChecked(percent == 100);
    zooms->addAction(choice);
  }
}

void MainWindow::rebuildCommandBarMenus() {
  const host::CommandBar& bar = session_.app().CommandBars()(1);
  MenuShape shape = menuShape(bar);
  if (shape == shownShape_ && !commandBarMenus_.empty()) return;
  // The old menus may hold the very action whose click is being handled:
  // they go once the click is over.
  for (QMenu* menu : commandBarMenus_) {
    menuBar()->removeAction(menu->menuAction());
    menu->deleteLater();
  }
  commandBarMenus_ =
      addCommandBarMenus(menuBar(), bar, [this](const host::CommandBarControl& control) { runControl(control); });
  shownShape_ = std::move(shape);
}

// As the command line's run: the macro the entry's OnAction names, for the
// class workbook; a failure shows the host's run-time error box.
void MainWindow::runControl(const host::CommandBarControl& control) {
  perform([&] {
    host::Workbook* book = session_.book();
    if (!book || !control.exists() || !control.Enabled()) return;
    const std::string macro = control.OnAction();
    if (macro.empty()) return;
    commandRan();
    try {
      workbook::runMacro(*book, macro);
    } catch (const host::Error& e) {
      outcome_.hostError = true;
      notice(runtimeErrorText(e), host::vbCritical);
    }
    closeDialogsWithoutView();
  });
}

// A dialog the window cannot show yet is closed again, and the teacher is
// told where its work can be done, rather than left with nothing on screen.
void MainWindow::closeDialogsWithoutView() {
  for (const cli::DialogSubcommand& dialog : cli::kDialogSubcommands) {
    host::UserForm* form = session_.app().forms().find(dialog.form);
    if (!form || WindowForms::hasView(dialog.form)) continue;
    session_.app().forms().Unload(*form);
    notice("“" + std::string(dialog.caption) + "”对话框在窗口中还不能使用；请在命令行中用 tallowin " +
               std::string(dialog.subcommand) + "（见 tallowin " + std::string(dialog.subcommand) + " --help）。",
           host::vbInformation);
  }
}

// ---- actions ----

host::Worksheet* MainWindow::activeSheet() {
  host::Workbook* book = session_.book();
  if (!book || book->sheetList().empty()) return nullptr;
  return &book->activeSheet();
}

void MainWindow::notice(const std::string& text, int icon) {
  try {
    prompts_.MsgBox(text, host::vbOKOnly + icon, std::nullopt);
  } catch (const std::exception&) {
    // An OK box answers itself in a replay; nothing else can be done here.
  }
}

void MainWindow::perform(const std::function<void()>& action) {
  if (outcome_.stopped) return;
  note_.clear();
  const bool wasOpen = session_.book() != nullptr;
  ++acting_;
  try {
    action();
  } catch (const host::Error& e) {
    outcome_.hostError = true;
    notice(e.what(), host::vbExclamation);
  } catch (const engine::EngineError& e) {
    outcome_.hostError = true;
    notice(e.what(), host::vbExclamation);
  } catch (const files::FileError& e) {
    outcome_.fileError = true;
    notice(e.what(), host::vbExclamation);
  } catch (const RefusedFile& e) {
    outcome_.fileError = true;
    notice(e.what(), host::vbExclamation);
  } catch (const cli::UnansweredPrompt& e) {
    outcome_.stopped = cli::kUnanswered;
    outcome_.told.push_back(e.what());
  } catch (const cli::BadAnswer& e) {
    outcome_.stopped = cli::kUsageError;
    outcome_.told.push_back(e.what());
  } catch (const std::bad_alloc&) {
    outcome_.fileError = true;
    notice(std::string(cli::kOutOfMemory), host::vbCritical);
  } catch (const std::exception& e) {
    outcome_.hostError = true;
    notice(std::string("出现了意外的错误：") + e.what(), host::vbCritical);
  }
  --acting_;
  afterAction(wasOpen);
}

void MainWindow::recoveryTick() {
  if (acting_ > 0) return recoveryTimer_->start();
  try {
    session_.writeRecoveryCopy();
  } catch (const files::FileError& e) {
    statusBar()->showMessage(qt(std::string("无法写入恢复副本：") + e.what()));
  }
}

bool MainWindow::typeEntry(host::Worksheet& sheet, engine::CellPos pos, const std::string& text) {
  bool stored = false;
  perform([&] {
    undoList_.record(sheet, {engine::Area::cell(pos)}, [&] {
      stored = host::UserActions(session_.app()).typeIn(sheet, pos, text) == host::TypedResult::Stored;
    });
  });
  return stored;
}

void MainWindow::editingChanged(const QString& text) {
  if (editLine_->text() != text) editLine_->setText(text);
}

void MainWindow::afterAction(bool wasOpen) {
  if (wasOpen && !session_.book() && !closing_ && isVisible()) {
    // A command closed the workbook (the sheet guard does, for a deleted
    // sheet it needs), nothing saved: once the command is over, the teacher
    // may open it again, else the window goes with it.
    outcome_.hostError = true;
    outcome_.told.push_back("工作簿已被关闭，未保存。");
    undoList_.clear();
    QTimer::singleShot(0, this, [this, path = openPath_] { offerToReopen(path); });
  }
  // The host forgot what was copied (Esc, a command): the copy leaves the
  // system clipboard too, as the spreadsheet's does, unless another program
  // put something there since.
  if (!copiedText_.empty() && session_.app().CutCopyMode() == 0) {
    if (QGuiApplication::clipboard()->text().toStdString() == copiedText_) QGuiApplication::clipboard()->clear();
    copiedText_.clear();
  }
  // A change starts the clock of the recovery copy; more changes before it
  // runs out go into the same copy.
  if (host::Workbook* book = session_.book(); book && !book->Saved() && !recoveryTimer_->isActive())
    recoveryTimer_->start();
  try {
    for (const std::string& line : session_.finishPrinting()) note_ = qt(line);
  } catch (const host::Error& e) {
    outcome_.hostError = true;
    notice(e.what(), host::vbExclamation);
  }
  closePreviewOfGoneSheet();
  if (auto* forms = dynamic_cast<WindowForms*>(&session_.app().forms()))
    forms->afterAction(session_.book(), session_.openings());
  refresh();
}

void MainWindow::refresh() {
  setWindowTitle(qt(session_.app().Caption()));
  const bool open = session_.book() != nullptr;
  save_->setEnabled(open);
  saveAs_->setEnabled(open);
  clear_->setEnabled(open);
  previewEntry_->setEnabled(open);
  copy_->setEnabled(open);
  paste_->setEnabled(open && (session_.app().CutCopyMode() != 0 || clipboardHasText_));
  undo_->setEnabled(open && undoList_.canUndo());
  redo_->setEnabled(open && undoList_.canRedo());
  cut_->setEnabled(open);
  print_->setEnabled(open);
  if (open) openPath_ = session_.book()->path();
  syncTabs();
  if (host::Worksheet* sheet = activeSheet()) {
    const engine::CellPos active = sheet->view().activeCell;
    nameBox_->setText(qt(cellAddress(active)));
    if (!grid_->editing()) editLine_->setText(qt(editText(*sheet, active)));
    const std::string summary = selectionSummary(*sheet);
    if (!summary.empty())
      statusBar()->showMessage(qt(summary));
    else
      statusBar()->showMessage(note_.isEmpty() ? QString("就绪") : note_);
  } else {
    nameBox_->clear();
    editLine_->clear();
  }
  rebuildCommandBarMenus();
  grid_->update();
}

void MainWindow::syncTabs() {
  syncing_ = true;
  host::Workbook* book = session_.book();
  const int count = book ? book->Worksheets().Count() : 0;
  while (tabs_->count() > count) tabs_->removeTab(tabs_->count() - 1);
  for (int i = 0; i < count; ++i) {
    const QString name = qt(book->Worksheets(i + 1).Name());
    if (i < tabs_->count())
      tabs_->setTabText(i, name);
    else
      tabs_->addTab(name);
  }
  if (book && !book->sheetList().empty()) {
    host::Worksheet& active = book->activeSheet();
    for (int i = 0; i < count; ++i)
      if (&book->Worksheets(i + 1) == &active) tabs_->setCurrentIndex(i);
  }
  syncing_ = false;
}

void MainWindow::goToAddress() {
  perform([&] {
    host::Worksheet* sheet = activeSheet();
    if (!sheet) return;
    const host::Range target = sheet->Range(nameBox_->text().trimmed().toStdString());
    host::UserActions(session_.app()).select(*sheet, target);
    grid_->showCell(sheet->view().activeCell);
  });
  grid_->setFocus();
}

bool MainWindow::renameSheetTab(const std::string& name, const std::string& newName) {
  host::Workbook* book = session_.book();
  host::Worksheet* sheet = book ? book->Worksheets().find(name) : nullptr;
  if (!sheet) return false;
  // The sheet guard may run and undo the rename: a command, as far as the
  // undo list goes.
  commandRan();
  perform([&] { host::UserActions(session_.app()).renameSheet(*sheet, newName); });
  return true;
}

bool MainWindow::deleteSheetTab(const std::string& name) {
  host::Workbook* book = session_.book();
  host::Worksheet* sheet = book ? book->Worksheets().find(name) : nullptr;
  if (!sheet) return false;
  commandRan();
  perform([&] { host::UserActions(session_.app()).deleteSheet(*sheet); });
  return true;
}

void MainWindow::tabMenu(const QPoint& at) {
  const int index = tabs_->tabAt(at);
  if (index < 0) return;
  const std::string name = tabs_->tabText(index).toStdString();
  QMenu menu(this);
  QAction* rename = menu.addAction("重命名(&R)...");
  QAction* remove = menu.addAction("删除(&D)");
  QAction* chosen = menu.exec(tabs_->mapToGlobal(at));
  if (chosen == rename) {
    bool ok = false;
    const QString newName =
        QInputDialog::getText(this, "重命名工作表", "新的工作表名称：", QLineEdit::Normal, qt(name), &ok);
    if (ok && !newName.isEmpty()) renameSheetTab(name, newName.toStdString());
  } else if (chosen == remove) {
    QMessageBox ask(QMessageBox::Warning, "删除工作表", qt("要删除工作表“" + name + "”吗？"), QMessageBox::NoButton,
                    this);
    QPushButton* yes = ask.addButton("删除", QMessageBox::YesRole);
    ask.setDefaultButton(ask.addButton("取消", QMessageBox::RejectRole));
    ask.exec();
    if (ask.clickedButton() == static_cast<QAbstractButton*>(yes)) deleteSheetTab(name);
  }
}

// ---- files ----

// The active sheet as 文件/打印 prints it in the spreadsheet: its print
// area by its page set-up, where the print dialog says.
void MainWindow::printSheet() {
  perform([&] {
    if (session_.book()) session_.app().ActiveWindow().SelectedSheets().PrintOut();
  });
}

void MainWindow::offerToReopen(const std::string& path) {
  perform([&] {
    const std::string name = std::filesystem::path(path).filename().string();
    const int answer =
        prompts_.MsgBox("工作簿“" + name + "”已经关闭，所做的更改没有保存。\n\n要重新打开上次保存的“" + name + "”吗？",
                        host::vbYesNo + host::vbQuestion, std::nullopt);
    if (answer == host::vbYes) openWorkbookFile(path);
  });
  if (!session_.book()) close();
}

bool MainWindow::startWith(const std::optional<std::string>& file) {
  perform([&] {
    if (file && std::filesystem::exists(*file)) {
      openWorkbookFile(*file);
      return;
    }
    const std::string offer =
        file ? "找不到文件“" + std::filesystem::path(*file).filename().string() + "”。\n\n要新建一个班级成绩工作簿吗？"
             : "要新建一个班级成绩工作簿吗？\n\n选“否”可以打开已有的工作簿。";
    const int answer =
        prompts_.MsgBox(offer, (file ? host::vbYesNo : host::vbYesNoCancel) + host::vbQuestion, std::nullopt);
    if (answer == host::vbYes) {
      undoList_.clear();
      if (file) return static_cast<void>(session_.create(*file));
      newBook();
    } else if (answer == host::vbNo && !file) {
      openBook();
    }
  });
  return session_.book() != nullptr;
}

bool MainWindow::settleChanges() {
  host::Workbook* book = session_.book();
  if (!book || book->Saved()) return true;
  int answer = host::vbNo;
  try {
    answer = prompts_.MsgBox("是否保存对“" + book->Name() + "”的更改？", host::vbYesNoCancel + host::vbExclamation,
                             std::nullopt);
  } catch (const cli::UnansweredPrompt& e) {
    outcome_.stopped = cli::kUnanswered;
    outcome_.told.push_back(e.what());
  } catch (const cli::BadAnswer& e) {
    outcome_.stopped = cli::kUsageError;
    outcome_.told.push_back(e.what());
  }
  if (answer == host::vbCancel) return false;
  if (answer == host::vbYes) {
    saveBook();
    return session_.book() && session_.book()->Saved();
  }
  return true;
}

void MainWindow::saveBook() {
  perform([&] {
    if (!session_.book()) return;
    session_.save();
    note_ = "已保存：" + qt(session_.book()->Name());
  });
}

void MainWindow::saveBookAs() {
  host::Workbook* book = session_.book();
  if (!book) return;
  const QString path = QFileDialog::getSaveFileName(this, "另存为", qt(book->path()), kFileFilter);
  if (path.isEmpty()) return;
  perform([&] {
    session_.saveAs(path.toStdString());
    note_ = "已保存：" + path;
  });
}

void MainWindow::newBook() {
  if (!settleChanges()) return;
  const QString path = QFileDialog::getSaveFileName(this, "新建班级工作簿", "班级.xlsx", kFileFilter);
  if (path.isEmpty()) return;
  perform([&] {
    undoList_.clear();
    session_.create(path.toStdString());
  });
}

void MainWindow::openBook() {
  if (!settleChanges()) return;
  const QString path = QFileDialog::getOpenFileName(this, "打开班级工作簿", {}, kFileFilter);
  if (path.isEmpty()) return;
  perform([&] { openWorkbookFile(path.toStdString()); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (grid_->editing()) grid_->cancelEntry();
  if (!outcome_.stopped && !settleChanges()) {
    event->ignore();
    return;
  }
  closeBook();
  event->accept();
}

void MainWindow::openWorkbookFile(const std::string& path) {
  undoList_.clear();
  session_.open(path, [this](const std::string& workbook) {
    const std::string name = std::filesystem::path(workbook).filename().string();
    return prompts_.MsgBox("“" + name +
                               "”上次没有正常关闭，程序自动保存了一份恢复副本。\n\n要打开恢复的内容吗？\n"
                               "选“是”打开恢复的内容（请记得保存）；选“否”删除恢复副本，打开上次保存的工作簿。",
                           host::vbYesNo + host::vbQuestion, std::nullopt) == host::vbYes;
  });
}

void MainWindow::closeBook() {
  undoList_.clear();
  closing_ = true;
  perform([&] { session_.close(); });
  closing_ = false;
}

}  // namespace tallowin::app
