#pragma once

#include <QDialog>
#include <QLineEdit>

#include "entry/frmSpeakNum.h"

class QCheckBox;
class QLabel;

namespace tallowin::app {

class MainWindow;
class WindowVoiceJournal;

// The mark box: every key and every committed text goes to the dialog's
// model, which holds the text; the box shows what the model holds.
class MarkField : public QLineEdit {
 public:
  explicit MarkField(QWidget* parent) : QLineEdit(parent) {}
  std::function<void(int keyAscii)> onKey;  // 8 for Backspace, 13 for Enter
  std::function<void()> onEscape;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
};

// The voice keyboard (frmSpeakNum) over its model: the student's name
// large, the mark being typed larger, digit keys as buttons as well as the
// keyboard, the two-digit and read-aloud check boxes. Not modal, so the
// teacher sees the marks go into the sheet and the next name come up; each
// key goes through the window's user actions, so the grid is drawn again
// after it. Each mark written is journaled at once.
class SpeakNumView : public QDialog {
 public:
  SpeakNumView(entry::frmSpeakNum& form, MainWindow& window, WindowVoiceJournal& journal);
  // The model was unloaded: nothing of it is touched from now on.
  void formGone();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void key(int keyAscii);
  void sync();

  entry::frmSpeakNum* form_;
  MainWindow& window_;
  QLabel* note_;
  QLabel* name_;
  MarkField* mark_;
  QLabel* status_;
  QLabel* soundNote_;  // why the keys are silent, when the sound module failed
  QCheckBox* twoDigits_;
  QCheckBox* readKeys_;
  QCheckBox* readNames_;
};

}  // namespace tallowin::app
