// The two dialogs in the window over their form models: the voice keyboard
// typed on by its buttons and by the keyboard, and the import dialog with
// its preview of each student before anything is written.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/AppSession.h"
#include "app/MainWindow.h"
#include "app/WidgetEvents.h"
#include "app/WindowFileDialog.h"
#include "app/WindowForms.h"
#include "app/WindowPrompts.h"
#include "cli/Cli.h"
#include "entry/clsImportData.h"
#include "host/Host.h"
#include "workbook/Macros.h"

namespace app = tallowin::app;
namespace host = tallowin::host;
namespace entry = tallowin::entry;
namespace fs = std::filesystem;

namespace {

std::string cell(host::Workbook& book, const char* sheet, const char* address) {
  const host::Variant value = book.Worksheets(sheet).Range(address).Value();
  if (value.isEmpty()) return "";
  if (value.isNumber()) return std::to_string(static_cast<int>(value.asNumber()));
  return value.asText();
}

QStringList row(QTableWidget* table, int r) {
  QStringList cells;
  for (int c = 0; c < table->columnCount(); ++c) cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
  return cells;
}

}  // namespace

class DialogViewsTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void theVoiceKeyboardTakesItsButtonsAndTheKeyboardToTheEndOfTheClass();
  void theImportPreviewFlagsEachStudentBeforeAnythingIsWritten();
  void aPrintPreviewGoesWithItsWorkbook();
  void aDialogGoesWithTheWorkbookItWasOpenedOn();

 private:
  host::Workbook& book() { return *session_->book(); }
  QWidget* view(std::string_view form) { return forms_->view(form); }

  fs::path dir_;
  std::shared_ptr<app::WindowPrompts> prompts_;
  std::shared_ptr<app::WindowForms> forms_;
  std::unique_ptr<app::AppSession> session_;
  std::unique_ptr<app::MainWindow> window_;
};

// A class of three (张三, 李四, 王五) with its first test, auto-completed.
void DialogViewsTest::init() {
  dir_ = fs::temp_directory_path() / ("tallowin-dialogs-" + std::to_string(getpid()));
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  const std::string file = (dir_ / "班级.xlsx").string();
  std::ostringstream out, err;
  std::istringstream in;
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"new", file},
           {"set", file, "设置!B11=期中", "设置!C11=100", "设置!D11=100", "试卷分!A3=1", "试卷分!B3=张三",
            "试卷分!A4=2", "试卷分!B4=李四", "试卷分!A5=3", "试卷分!B5=王五"},
           {"run", file, "btnInitialize_Click", "--answer", "no"}})
    QCOMPARE(tallowin::cli::run(args, out, err, in, false), 0);
  prompts_ = std::make_shared<app::WindowPrompts>();
  prompts_->setReplaying(true);
  forms_ = std::make_shared<app::WindowForms>();
  auto chooser = std::make_shared<app::WindowFileDialog>(*prompts_);
  session_ = std::make_unique<app::AppSession>(prompts_, forms_, chooser);
  window_ = std::make_unique<app::MainWindow>(*session_, *prompts_);
  forms_->setWindow(window_.get());
  session_->open(file);
  window_->show();
}

void DialogViewsTest::cleanup() {
  window_.reset();
  session_.reset();
  forms_.reset();
  fs::remove_all(dir_);
}

void DialogViewsTest::theVoiceKeyboardTakesItsButtonsAndTheKeyboardToTheEndOfTheClass() {
  window_->perform([&] { tallowin::workbook::runMacro(book(), "SpeakNum_Click"); });
  QWidget* voice = view("frmSpeakNum");
  QVERIFY(voice && voice->isVisible());
  auto* name = voice->findChild<QLabel*>("txtName");
  auto* mark = voice->findChild<QLineEdit*>("txtMark");
  QCOMPARE(name->text(), QString("张三"));
  // The buttons: 8, 5, Enter.
  for (const char* button : {"btnKey8", "btnKey5", "btnEnter"})
    app::events::click(voice->findChild<QPushButton*>(button));
  QCOMPARE(cell(book(), "试卷分", "C3"), std::string("85"));
  QCOMPARE(name->text(), QString("李四"));
  // The keyboard, with a key taken back.
  mark->setFocus();
  QTest::keyClick(mark, Qt::Key_7);
  QTest::keyClick(mark, Qt::Key_2);
  QCOMPARE(mark->text(), QString("72"));
  QTest::keyClick(mark, Qt::Key_Backspace);
  QTest::keyClick(mark, Qt::Key_0);
  QTest::keyClick(mark, Qt::Key_Return);
  QCOMPARE(cell(book(), "试卷分", "C4"), std::string("70"));
  // Two-digit mode: the second digit commits.
  app::events::click(voice->findChild<QCheckBox*>("chk2Digit"), QPoint(8, 8));
  QTest::keyClicks(mark, "64");
  QCOMPARE(cell(book(), "试卷分", "C5"), std::string("64"));
  // After the last student the name is empty and a mark goes nowhere.
  QCOMPARE(name->text(), QString("（名单已到末尾）"));
  QTest::keyClicks(mark, "99");
  QCOMPARE(cell(book(), "试卷分", "C6"), std::string(""));
  // The frame's close box unloads the model; the view goes with it.
  voice->close();
  QCoreApplication::processEvents();
  QVERIFY(!session_->app().forms().find("frmSpeakNum"));
  QVERIFY(!view("frmSpeakNum"));
}

void DialogViewsTest::theImportPreviewFlagsEachStudentBeforeAnythingIsWritten() {
  {
    std::ofstream source(dir_ / "源.csv", std::ios::binary);
    source << "姓名,成绩\n张三,80\n张三,90\n李四,70\n";
  }
  window_->perform([&] { tallowin::workbook::runMacro(book(), "btnImportData_Click"); });
  QWidget* import = view("frmImportData");
  QVERIFY(import && import->isVisible());
  prompts_->queueAnswer((dir_ / "源.csv").string());
  app::events::click(import->findChild<QPushButton*>("btnOpenFile"));
  auto* titleRow = import->findChild<QLineEdit*>("txtTitleRow");
  titleRow->selectAll();
  QTest::keyClicks(titleRow, "1");
  auto* names = import->findChild<QListWidget*>("lstName");
  auto* marks = import->findChild<QListWidget*>("lstMark");
  QCOMPARE(names->count(), 2);
  names->setCurrentRow(0);
  marks->setCurrentRow(1);
  auto* preview = import->findChild<QTableWidget*>("preview");
  QCOMPARE(preview->rowCount(), 3);
  QCOMPARE(row(preview, 0), (QStringList{"3", "张三", "", "",
                                         QString::fromStdString(entry::flagText(entry::ImportFlag::TwiceInSource))}));
  QCOMPARE(row(preview, 1), (QStringList{"4", "李四", "", "70", ""}));
  QCOMPARE(row(preview, 2),
           (QStringList{"5", "王五", "", "", QString::fromStdString(entry::flagText(entry::ImportFlag::Missing))}));
  QCOMPARE(cell(book(), "试卷分", "C4"), std::string(""));  // the preview wrote nothing

  prompts_->queueAnswer("yes");
  app::events::click(import->findChild<QPushButton*>("btnImport"));
  QCOMPARE(cell(book(), "试卷分", "C4"), std::string("70"));
  QCOMPARE(cell(book(), "试卷分", "C3"), std::string(""));
  // The preview follows: the mark is there now.
  QCOMPARE(row(preview, 1).at(2), QString("70"));
  app::events::click(import->findChild<QPushButton*>("btnClose"));
  QCoreApplication::processEvents();
  QVERIFY(!view("frmImportData"));
}

// The preview reads its sheet as it paints: once the workbook is another
// one (opened again, or closed by the sheet guard), it is taken down.
void DialogViewsTest::aPrintPreviewGoesWithItsWorkbook() {
  QVERIFY(window_->previewSheet("试卷分"));
  QVERIFY(window_->preview() && window_->preview()->isVisible());
  QVERIFY(window_->preview()->pageCount() >= 1);
  const std::string file = book().path();
  window_->perform([&] { session_->open(file); });
  QCoreApplication::processEvents();
  QVERIFY(!window_->preview());

  QVERIFY(window_->previewSheet("试卷分"));
  window_->deleteSheetTab("试卷分");  // a sheet the add-in needs: the workbook closes unsaved
  QCoreApplication::processEvents();
  QVERIFY(!session_->book());
  QVERIFY(!window_->preview());
  QVERIFY(!window_->previewSheet("试卷分"));
}

void DialogViewsTest::aDialogGoesWithTheWorkbookItWasOpenedOn() {
  window_->perform([&] { tallowin::workbook::runMacro(book(), "SpeakNum_Click"); });
  QVERIFY(view("frmSpeakNum"));
  // Another action leaves it open.
  window_->perform([] {});
  QVERIFY(view("frmSpeakNum") && session_->app().forms().find("frmSpeakNum"));
  // The workbook opened again: the keyboard of the old one goes.
  const std::string file = book().path();
  window_->perform([&] { session_->open(file); });
  QCoreApplication::processEvents();
  QVERIFY(!session_->app().forms().find("frmSpeakNum"));
  QVERIFY(!view("frmSpeakNum"));
}

QTEST_MAIN(DialogViewsTest)
#include "dialog_views_test.moc"
