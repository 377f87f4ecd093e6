// The window over an opened class workbook: its caption, tabs, menus, name
// box and edit line come from the host's model and follow it.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QtTest/QTest>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "app/AppSession.h"
#include "app/MainWindow.h"
#include "app/RecoveryCopy.h"
#include "app/WindowPrompts.h"
#include "files/SafeSave.h"
#include "files/WorkbookFileService.h"
#include "host/Host.h"

namespace app = tallowin::app;
namespace host = tallowin::host;
namespace fs = std::filesystem;

namespace {

QStringList titles(QMenuBar* bar) {
  QStringList shown;
  for (QAction* action : bar->actions()) shown << action->text();
  return shown;
}

QStringList tabNames(QTabBar* tabs) {
  QStringList names;
  for (int i = 0; i < tabs->count(); ++i) names << tabs->tabText(i);
  return names;
}

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void theWindowShowsTheOpenedWorkbookAsTheHostKeepsIt();
  void theMenuFollowsTheCommandBarsAndTheEditLineTheActiveCell();
  void theStatusBarSumsTheSelectedMarks();
  void zoomScalesTheCells();
  void marksPastedFromAnotherProgramAreTypedInCellByCell();
  void copiedCellsGoToTheSystemClipboardAsTabSeparatedText();
  void aChangeStartsTheRecoveryClockAndItsTickWritesTheCopy();
  void aSaveOrACleanCloseRemovesTheRecoveryCopy();

 private:
  fs::path dir_;
  std::shared_ptr<app::WindowPrompts> prompts_;
  std::unique_ptr<app::AppSession> session_;
  std::unique_ptr<app::MainWindow> window_;
};

void MainWindowTest::init() {
  dir_ = fs::temp_directory_path() / ("tallowin-window-" + std::to_string(getpid()));
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  prompts_ = std::make_shared<app::WindowPrompts>();
  prompts_->setReplaying(true);
  session_ = std::make_unique<app::AppSession>(prompts_);
  window_ = std::make_unique<app::MainWindow>(*session_, *prompts_);
  session_->create((dir_ / "班级.xlsx").string());
  window_->refresh();
}

void MainWindowTest::cleanup() {
  window_.reset();
  session_.reset();
  fs::remove_all(dir_);
}

void MainWindowTest::theWindowShowsTheOpenedWorkbookAsTheHostKeepsIt() {
  // Start-up ran: the caption is the one it sets, and its menu is there.
  QVERIFY(session_->app().Caption() != "Microsoft Excel");
  QCOMPARE(window_->windowTitle(), QString::fromStdString(session_->app().Caption()));
  QCOMPARE(titles(window_->menuBar()), (QStringList{"文件(&F)", "编辑(&E)", "视图(&V)", "Tallowin(&B)"}));
  QCOMPARE(tabNames(window_->tabs()),
           (QStringList{"设置", "试卷分", "折算分", "标准分", "学科名次", "整体统计", "成长图", "报表"}));
  QCOMPARE(window_->tabs()->currentIndex(), 0);
  // A tab clicked activates its sheet in the host.
  window_->tabs()->setCurrentIndex(1);
  QCOMPARE(session_->app().ActiveSheet().Name(), std::string("试卷分"));
}

void MainWindowTest::theMenuFollowsTheCommandBarsAndTheEditLineTheActiveCell() {
  host::CommandBarControl menu = session_->app().CommandBars()(1).Controls()("Tallowin(&B)");
  menu.Controls()(1).Caption("清空(&Q)");
  window_->refresh();
  QMenu* shown = window_->menuBar()->actions().back()->menu();
  QVERIFY(shown);
  QCOMPARE(shown->actions().front()->text(), QString("清空(&Q)"));

  host::Worksheet& raw = session_->app().ActiveWorkbook().Worksheets("试卷分");
  raw.Activate();
  raw.Range("C3").Value(80);
  raw.Range("D3").Formula("=C3/2");
  raw.Range("D3").Select();
  window_->refresh();
  QCOMPARE(window_->nameBox()->text(), QString("D3"));
  QCOMPARE(window_->editLine()->text(), QString("=C3/2"));
  raw.Range("C3").Select();
  window_->refresh();
  QCOMPARE(window_->editLine()->text(), QString("80"));
}

void MainWindowTest::theStatusBarSumsTheSelectedMarks() {
  host::Worksheet& raw = session_->app().ActiveWorkbook().Worksheets("试卷分");
  raw.Activate();
  raw.Range("C3").Value(80);
  raw.Range("C4").Value(91);
  raw.Range("C5").Value("缺考");
  raw.Columns(3).Select();
  window_->refresh();
  QCOMPARE(window_->statusBar()->currentMessage(), QString("平均值=85.5  计数=3  求和=171"));
  raw.Range("C5").Select();
  window_->refresh();
  QCOMPARE(window_->statusBar()->currentMessage(), QString("就绪"));
}

void MainWindowTest::zoomScalesTheCells() {
  QMenu* view = window_->menuBar()->actions()[2]->menu();
  QMenu* zoom = view->actions().front()->menu();
  QVERIFY(zoom);
  const double normal = window_->grid()->pixelsPerPoint();
  for (QAction* choice : zoom->actions())
    if (choice->text() == "150%") choice->trigger();
  QCOMPARE(window_->grid()->pixelsPerPoint(), normal * 1.5);
}

QAction* editAction(QMainWindow& window, const QString& text) {
  for (QAction* action : window.findChildren<QAction*>())
    if (action->text() == text) return action;
  return nullptr;
}

// A column of marks copied in another spreadsheet program: each goes in
// through the user-edit path, so the marks column's rule checks it, and
// nothing pasted becomes a formula. One Ctrl+Z takes the paste back.
void MainWindowTest::marksPastedFromAnotherProgramAreTypedInCellByCell() {
  host::Worksheet& raw = session_->app().ActiveWorkbook().Worksheets("试卷分");
  raw.Range("C3:C5").Validation().Add({.Type = host::xlValidateDecimal, .Formula1 = "0", .Formula2 = "150"});
  raw.Activate();
  raw.Range("C3").Select();
  QGuiApplication::clipboard()->setText("85\r\n92.5\r\n160\r\n=C3*2\r\n\"缺\t考\"\r\n");
  window_->refresh();
  QAction* paste = editAction(*window_, "粘贴(&P)");
  QVERIFY(paste && paste->isEnabled());
  prompts_->queueAnswer("cancel");  // the rule's stop box for 160
  paste->trigger();
  QCOMPARE(raw.Range("C3").Value().asNumber(), 85.0);
  QCOMPARE(raw.Range("C4").Value().asNumber(), 92.5);
  QVERIFY(raw.Range("C5").Value().isEmpty());
  QVERIFY(!raw.Range("C6").HasFormula());
  QCOMPARE(raw.Range("C6").Value().asText(), std::string("=C3*2"));
  QCOMPARE(raw.Range("C7").Value().asText(), std::string("缺\t考"));
  QCOMPARE(QString::fromStdString(host::Range(raw, raw.view().selection).Address(false, false)), QString("C3:C7"));
  QCOMPARE(prompts_->transcript().size(), std::size_t{1});

  editAction(*window_, "撤销(&U)")->trigger();
  QVERIFY(raw.Range("C3").Value().isEmpty());
  QVERIFY(raw.Range("C7").Value().isEmpty());
}

void MainWindowTest::copiedCellsGoToTheSystemClipboardAsTabSeparatedText() {
  host::Worksheet& raw = session_->app().ActiveWorkbook().Worksheets("试卷分");
  raw.Activate();
  raw.Range("B3").Value("张三");
  raw.Range("C3").Value(85);
  raw.Range("B4").Value("说\"好\"的");
  raw.Range("C4").Value(0.5);
  raw.Range("C4").NumberFormat("0%");
  raw.Range("B3:C4").Select();
  editAction(*window_, "复制(&C)")->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), QString("张三\t85\n\"说\"\"好\"\"的\"\t50%\n"));
  // and as a table, the form spreadsheets paste cell for cell.
  const QString html = QGuiApplication::clipboard()->mimeData()->html();
  QVERIFY2(html.contains("<tr><td>张三</td><td>85</td></tr><tr><td>说&quot;好&quot;的</td><td>50%</td></tr>"),
           qPrintable(html));
  // Pasted back in this window, the host's own copy is pasted (formats too).
  raw.Range("E3").Select();
  editAction(*window_, "粘贴(&P)")->trigger();
  QCOMPARE(raw.Range("F4").NumberFormat(), std::string("0%"));
}

// The clock is the window's timer; the test runs its tick itself, so
// nothing waits on the wall clock.
void MainWindowTest::aChangeStartsTheRecoveryClockAndItsTickWritesTheCopy() {
  const fs::path book = dir_ / "班级.xlsx";
  const fs::path copy = app::recoveryPathFor(book.string());
  const std::string saved = slurp(book);
  QCOMPARE(window_->recoveryTimer()->interval(), 120'000);  // two minutes unless set
  window_->recoveryTick();
  QVERIFY(!fs::exists(copy));  // nothing unsaved, nothing written

  host::Worksheet& raw = session_->app().ActiveWorkbook().Worksheets("试卷分");
  QVERIFY(!window_->recoveryTimer()->isActive());
  QVERIFY(window_->typeEntry(raw, {3, 3}, "85"));
  QVERIFY(window_->recoveryTimer()->isActive());
  window_->recoveryTick();
  QVERIFY(fs::exists(copy));
  QCOMPARE(slurp(book), saved);  // never over the workbook
  // The copy is a whole class workbook with the entry in it.
  host::Workbook& read = session_->app().Workbooks().Add("恢复.xlsx");
  tallowin::files::WorkbookFileService().openWorkbook(copy.string(), read);
  QCOMPARE(read.Worksheets("试卷分").Range("C3").Value().asNumber(), 85.0);
  session_->app().Workbooks().remove(read);
  // Its name is hidden in the folder and leaves no other file there.
  QVERIFY(copy.filename().string().front() == '.');
  QVERIFY(!fs::exists(tallowin::files::backupPathFor(copy.string())));
}

void MainWindowTest::aSaveOrACleanCloseRemovesTheRecoveryCopy() {
  const fs::path copy = app::recoveryPathFor((dir_ / "班级.xlsx").string());
  host::Worksheet& raw = session_->app().ActiveWorkbook().Worksheets("试卷分");
  QVERIFY(window_->typeEntry(raw, {3, 3}, "85"));
  window_->recoveryTick();
  QVERIFY(fs::exists(copy));
  session_->save();
  QVERIFY(!fs::exists(copy));

  QVERIFY(window_->typeEntry(raw, {3, 3}, "86"));
  window_->recoveryTick();
  QVERIFY(fs::exists(copy));
  window_->closeBook();
  QVERIFY(!fs::exists(copy));
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
