#include "app/ReplayDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

#include "app/ReplayRefusal.h"
#include "app/WidgetEvents.h"

namespace tallowin::app {
namespace {

QWidget* openDialog(const ReplayStep& step) {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && widget->objectName().toStdString() == step.text) return widget;
  refuse(step, "对话框“" + step.text + "”没有打开");
}

template <class Widget>
Widget* childNamed(QWidget* dialog, const std::string& name) {
  return dialog->findChild<Widget*>(QString::fromStdString(name));
}

void typeInto(QWidget* target, const QString& text) {
  for (const QChar c : text) {
    if (c == '\n' || c == '\t') {
      events::key(target, c == '\n' ? Qt::Key_Return : Qt::Key_Tab);
    } else {
      events::commitText(target, QString(c));
    }
    settle();
    // A key may move the focus (a digit's sound, the next name).
    if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() == target->window()) target = focus;
  }
}

void setControl(QWidget* dialog, const ReplayStep& step, const std::string& name, const std::string& value) {
  const QString text = QString::fromStdString(value);
  if (auto* field = childNamed<QLineEdit>(dialog, name); field && field->isVisible()) {
    if (!field->isEnabled()) refuse(step, "“" + name + "”现在不能用");
    events::click(field, field->rect().center());
    field->setFocus();
    events::key(field, Qt::Key_A, Qt::ControlModifier);
    events::key(field, Qt::Key_Delete);
    if (!text.isEmpty()) events::commitText(field, text);
    events::key(field, Qt::Key_Return);
    settle();
    return;
  }
  if (auto* box = childNamed<QCheckBox>(dialog, name); box && box->isVisible()) {
    const bool wanted = value == "true" || value == "1";
    if (value != "true" && value != "false" && value != "1" && value != "0")
      refuse(step, "复选框“" + name + "”的值应是 true 或 false");
    // On its box at the left: the empty part of a wide check box takes no click.
    if (box->isChecked() != wanted) events::click(box, QPoint(8, box->height() / 2));
    if (box->isChecked() != wanted) refuse(step, "复选框“" + name + "”没有改变");
    settle();
    return;
  }
  if (auto* list = childNamed<QListWidget>(dialog, name); list && list->isVisible()) {
    const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
    if (items.isEmpty()) refuse(step, "列表“" + name + "”中没有“" + value + "”");
    list->scrollToItem(items.front());
    events::click(list->viewport(), list->visualItemRect(items.front()).center());
    settle();
    return;
  }
  if (auto* combo = childNamed<QComboBox>(dialog, name); combo && combo->isVisible()) {
    const int index = combo->findText(text);
    if (index < 0) refuse(step, "下拉列表“" + name + "”中没有“" + value + "”");
    combo->setCurrentIndex(index);  // as the popup's choice reports it
    settle();
    return;
  }
  refuse(step, "对话框“" + step.text + "”中没有可以设置的控件“" + name + "”");
}

}  // namespace

void replayDialog(MainWindow&, const ReplayStep& step) {
  QWidget* dialog = openDialog(step);
  dialog->activateWindow();
  for (const auto& [name, value] : step.settings) {
    setControl(dialog, step, name, value);
    if (!dialog->isVisible()) refuse(step, "对话框“" + step.text + "”已关闭");
  }
  if (!step.typed.empty()) {
    QWidget* focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    typeInto(focus, QString::fromStdString(step.typed));
  }
  if (!step.click.empty()) {
    if (!dialog->isVisible()) refuse(step, "对话框“" + step.text + "”已关闭");
    auto* button = childNamed<QAbstractButton>(dialog, step.click);
    if (!button || !button->isVisible()) refuse(step, "对话框“" + step.text + "”中没有按钮“" + step.click + "”");
    if (!button->isEnabled()) refuse(step, "按钮“" + step.click + "”现在不能用");
    events::click(button, button->rect().center());
  }
}

}  // namespace tallowin::app
