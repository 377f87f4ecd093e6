#include "app/WindowPrompts.h"

#include <exception>
#include <map>

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "app/WidgetEvents.h"
#include "engine/TextUtil.h"

namespace tallowin::app {
namespace {

QString qt(const std::string& text) { return QString::fromStdString(text); }

QMessageBox::Icon iconFor(int icon) {
  switch (icon) {
    case host::vbCritical: return QMessageBox::Critical;
    case host::vbQuestion: return QMessageBox::Question;
    case host::vbExclamation: return QMessageBox::Warning;
    case host::vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// A message box that, like the system's, cannot be closed when it has no
// button that closing answers.
class HostMessageBox : public QMessageBox {
 public:
  HostMessageBox(QWidget* parent, bool closable) : QMessageBox(parent), closable_(closable) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (!closable_ && event->key() == Qt::Key_Escape) return;
    QMessageBox::keyPressEvent(event);
  }
  void closeEvent(QCloseEvent* event) override {
    if (!closable_) {
      event->ignore();
      return;
    }
    QMessageBox::closeEvent(event);
  }

 private:
  bool closable_;
};

// What a replayed answer did to a box that could not take it.
struct ReplayFailure {
  std::exception_ptr error;
};

void closeByForce(QDialog& box) { box.done(QDialog::Rejected); }

}  // namespace

std::optional<std::string> WindowPrompts::nextAnswer() {
  if (answers_.empty()) return std::nullopt;
  std::string answer = answers_.front();
  answers_.pop_front();
  return answer;
}

int WindowPrompts::MsgBox(const std::string& prompt, int flags, const std::optional<std::string>& title) {
  const host::BoxShape shape = host::msgBoxShape(flags, title);
  HostMessageBox box(parent_, shape.closeAnswer.has_value());
  box.setWindowTitle(qt(shape.title));
  box.setText(qt(prompt));
  box.setIcon(iconFor(shape.icon));
  std::map<QAbstractButton*, int> results;
  std::map<int, QPushButton*> buttons;
  for (int result : shape.buttons) {
    // One role for all keeps the host's order (是, 否, 取消); the style's
    // layout would sort buttons by their roles. Esc is set below.
    QPushButton* button = box.addButton(qt(std::string(host::buttonLabel(result))), QMessageBox::ActionRole);
    results[button] = result;
    buttons[result] = button;
  }
  box.setDefaultButton(buttons[shape.defaultButton]);
  if (shape.closeAnswer) box.setEscapeButton(buttons[*shape.closeAnswer]);

  ReplayFailure failure;
  if (replaying_) {
    const bool okOnly = shape.buttons.size() == 1 && shape.buttons.front() == host::vbOK;
    std::optional<std::string> answer = okOnly ? std::optional<std::string>("ok") : nextAnswer();
    QTimer::singleShot(0, &box, [&, answer] {
      if (!answer) {
        failure.error = std::make_exception_ptr(
            cli::UnansweredPrompt("提示框“" + prompt + "”没有得到回答（脚本中应先给出 {\"answer\": …}）"));
        return closeByForce(box);
      }
      const auto choice = host::parseButtonWord(*answer);
      if (choice && choice->isClose() && shape.closeAnswer) return events::key(&box, Qt::Key_Escape);
      if (choice && !choice->isClose() && shape.hasButton(choice->result))
        return events::click(buttons[choice->result]);
      failure.error = std::make_exception_ptr(cli::BadAnswer("回答“" + *answer + "”不适用于提示框“" + prompt +
                                                             "”，可用的回答：" + host::describeAllowedAnswers(shape)));
      closeByForce(box);
    });
  }
  box.exec();
  if (failure.error) std::rethrow_exception(failure.error);

  const auto clicked = results.find(box.clickedButton());
  const int result = clicked != results.end() ? clicked->second : shape.closeAnswer.value_or(shape.defaultButton);
  transcript_.push_back({host::BoxKind::MsgBox, prompt, shape.title, flags, {}, result, {}});
  return result;
}

std::string WindowPrompts::InputBox(const std::string& prompt, const std::string& title,
                                    const std::string& defaultText) {
  const host::BoxShape shape = host::inputBoxShape(title);
  QInputDialog box(parent_);
  box.setInputMode(QInputDialog::TextInput);
  box.setWindowTitle(qt(shape.title));
  box.setLabelText(qt(prompt));
  box.setTextValue(qt(defaultText));
  box.setOkButtonText("确定");
  box.setCancelButtonText("取消");

  ReplayFailure failure;
  if (replaying_) {
    const std::optional<std::string> answer = nextAnswer();
    QTimer::singleShot(0, &box, [&, answer] {
      QDialogButtonBox* buttons = box.findChild<QDialogButtonBox*>();
      QLineEdit* field = box.findChild<QLineEdit*>();
      if (!answer || !buttons || !field) {
        failure.error = std::make_exception_ptr(
            cli::UnansweredPrompt("输入框“" + prompt + "”没有得到回答（脚本中应先给出 {\"answer\": …}）"));
        return closeByForce(box);
      }
      const auto word = [&](std::string_view w) { return engine::equalsIgnoreAsciiCase(*answer, w); };
      if (word("ok") || *answer == "确定") return events::click(buttons->button(QDialogButtonBox::Ok));
      if (word("cancel") || *answer == "取消") return events::click(buttons->button(QDialogButtonBox::Cancel));
      if (word("close") || word("esc") || *answer == "关闭") return events::key(&box, Qt::Key_Escape);
      field->selectAll();
      events::commitText(field, qt(*answer));
      events::click(buttons->button(QDialogButtonBox::Ok));
    });
  }
  const bool accepted = box.exec() == QDialog::Accepted;
  if (failure.error) std::rethrow_exception(failure.error);

  const std::string answer = accepted ? box.textValue().toStdString() : std::string();
  transcript_.push_back({host::BoxKind::InputBox, prompt, shape.title, 0, defaultText, 0, answer});
  return answer;
}

}  // namespace tallowin::app
