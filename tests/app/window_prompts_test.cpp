// The host's boxes as the window's dialogs: buttons, labels, default
// button, icon and title as the flags say, boxes that cannot be closed,
// input boxes, and the replay's answers pressed on them.
#include <algorithm>

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include "app/WidgetEvents.h"
#include "app/WindowPrompts.h"
#include "host/Prompts.h"

using tallowin::app::WindowPrompts;
namespace host = tallowin::host;

namespace {

// Runs `look` on the box the next call opens, before anything answers it.
template <class Look>
void whenTheBoxOpens(Look look) {
  QTimer::singleShot(0, [look] {
    QWidget* box = QApplication::activeModalWidget();
    QVERIFY(box);
    look(box);
  });
}

// The labels from left to right, as the teacher sees them.
QStringList buttonLabels(QMessageBox* box) {
  QList<QAbstractButton*> buttons = box->buttons();
  std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
    return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
  });
  QStringList labels;
  for (QAbstractButton* button : buttons) labels << button->text();
  return labels;
}

}  // namespace

class WindowPromptsTest : public QObject {
  Q_OBJECT

 private slots:
  void aBoxHasTheButtonsIconAndDefaultItsFlagsSay_data();
  void aBoxHasTheButtonsIconAndDefaultItsFlagsSay();
  void aYesNoBoxCannotBeClosedButAYesNoCancelBoxCloses();
  void anInputBoxShowsItsDefaultAndReturnsWhatWasTyped();
  void aReplayedBoxWithoutItsAnswerStopsTheRun();
};

void WindowPromptsTest::aBoxHasTheButtonsIconAndDefaultItsFlagsSay_data() {
  QTest::addColumn<int>("flags");
  QTest::addColumn<QStringList>("labels");
  QTest::addColumn<QString>("defaultLabel");
  QTest::addColumn<int>("icon");
  QTest::addColumn<QString>("answer");
  QTest::addColumn<int>("result");
  QTest::newRow("OK only") << 0 << QStringList{"确定"} << "确定" << int(QMessageBox::NoIcon) << "" << 1;
  QTest::newRow("Yes No Cancel") << 3 << QStringList{"是", "否", "取消"} << "是" << int(QMessageBox::NoIcon) << "no"
                                 << 7;
  QTest::newRow("Yes No, information") << 68 << QStringList{"是", "否"} << "是" << int(QMessageBox::Information)
                                       << "yes" << 6;
  QTest::newRow("OK Cancel, exclamation, Cancel default")
      << 305 << QStringList{"确定", "取消"} << "取消" << int(QMessageBox::Warning) << "close" << 2;
}

void WindowPromptsTest::aBoxHasTheButtonsIconAndDefaultItsFlagsSay() {
  QFETCH(int, flags);
  QFETCH(QStringList, labels);
  QFETCH(QString, defaultLabel);
  QFETCH(int, icon);
  QFETCH(QString, answer);
  QFETCH(int, result);
  WindowPrompts prompts;
  prompts.setReplaying(true);
  if (!answer.isEmpty()) prompts.queueAnswer(answer.toStdString());
  QStringList shownLabels;
  QString shownDefault, shownTitle;
  int shownIcon = -1;
  whenTheBoxOpens([&](QWidget* widget) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    QVERIFY(box);
    shownLabels = buttonLabels(box);
    shownDefault = box->defaultButton() ? box->defaultButton()->text() : QString();
    shownIcon = box->icon();
    shownTitle = box->windowTitle();
  });
  QCOMPARE(prompts.MsgBox("成绩已保存。", flags, std::nullopt), result);
  QCOMPARE(shownLabels, labels);
  QCOMPARE(shownDefault, defaultLabel);
  QCOMPARE(shownIcon, icon);
  QCOMPARE(shownTitle, QString("Tallowin"));
  QCOMPARE(prompts.transcript().size(), std::size_t{1});
  QCOMPARE(prompts.transcript().front().result, result);
  QCOMPARE(prompts.answersLeft(), std::size_t{0});
}

void WindowPromptsTest::aYesNoBoxCannotBeClosedButAYesNoCancelBoxCloses() {
  WindowPrompts prompts;
  bool stayedOpen = false;
  whenTheBoxOpens([&](QWidget* box) {
    tallowin::app::events::key(box, Qt::Key_Escape);
    box->close();
    stayedOpen = box->isVisible();
    for (QPushButton* button : box->findChildren<QPushButton*>())
      if (button->text() == "否") tallowin::app::events::click(button);
  });
  QCOMPARE(prompts.MsgBox("要删除吗？", host::vbYesNo, std::string("删除")), int(host::vbNo));
  QVERIFY(stayedOpen);

  whenTheBoxOpens([&](QWidget* box) { tallowin::app::events::key(box, Qt::Key_Escape); });
  QCOMPARE(prompts.MsgBox("要保存吗？", host::vbYesNoCancel, std::nullopt), int(host::vbCancel));
  QCOMPARE(prompts.transcript().front().title, std::string("删除"));
}

void WindowPromptsTest::anInputBoxShowsItsDefaultAndReturnsWhatWasTyped() {
  WindowPrompts prompts;
  prompts.setReplaying(true);
  prompts.queueAnswer("欧阳明月");
  prompts.queueAnswer("ok");
  prompts.queueAnswer("cancel");
  QString shownDefault;
  whenTheBoxOpens([&](QWidget* box) { shownDefault = box->findChild<QLineEdit*>()->text(); });
  QCOMPARE(prompts.InputBox("请输入要删除的学生姓名：", "删除学生", "张三"), std::string("欧阳明月"));
  QCOMPARE(shownDefault, QString("张三"));
  QCOMPARE(prompts.InputBox("第几次考试？", "删除考试", "2"), std::string("2"));
  QCOMPARE(prompts.InputBox("第几次考试？", "删除考试", "2"), std::string());
  QCOMPARE(prompts.transcript().front().json(),
           std::string(R"({"kind":"inputbox","prompt":"请输入要删除的学生姓名：","title":"删除学生","default":"张三",)"
                       R"("answer":"欧阳明月"})"));
}

void WindowPromptsTest::aReplayedBoxWithoutItsAnswerStopsTheRun() {
  WindowPrompts prompts;
  prompts.setReplaying(true);
  QVERIFY_THROWS_EXCEPTION(tallowin::cli::UnansweredPrompt, prompts.MsgBox("继续吗？", host::vbYesNo, std::nullopt));
  prompts.queueAnswer("cancel");
  QVERIFY_THROWS_EXCEPTION(tallowin::cli::BadAnswer, prompts.MsgBox("继续吗？", host::vbYesNo, std::nullopt));
  QVERIFY(prompts.transcript().empty());
}

QTEST_MAIN(WindowPromptsTest)
#include "window_prompts_test.moc"
