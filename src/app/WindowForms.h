#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <QPointer>
#include <QWidget>

#include "app/WindowVoiceJournal.h"
#include "host/Forms.h"

namespace tallowin::app {

class MainWindow;

// The host's modeless dialogs in the window: each form that has a view
// here is shown as a dialog of its own over its form model when the model
// is shown, and taken down when it is unloaded. A form without a view
// loads as in the hidden forms; the window tells the teacher where its
// work is done.
class WindowForms : public host::Forms {
 public:
  // The window the views sit over; set once it exists.
  void setWindow(MainWindow* window) { window_ = window; }
  static bool hasView(std::string_view form);
  // The view of a loaded form, or null.
  QWidget* view(std::string_view form) const;
  // After each of the teacher's actions: the voice keyboard's journal lets
  // go of the marks a save now holds, and a dialog opened on a workbook
  // that is closed now, or replaced by another (`openings` changed), is
  // unloaded, so it never works on a workbook the teacher no longer sees.
  void afterAction(host::Workbook* book, int openings);
  WindowVoiceJournal& voiceJournal() { return voiceJournal_; }

 protected:
  void shown(host::UserForm& form) override;
  void unloaded(host::UserForm& form) override;

 private:
  // Marks a killed session left in the voice journal, offered as the
  // keyboard opens; what to tell the teacher after.
  std::string offerLeftVoiceMarks(entry::frmSpeakNum& form);

  MainWindow* window_ = nullptr;
  std::map<std::string, QPointer<QWidget>, std::less<>> views_;
  std::map<std::string, int, std::less<>> openedIn_;  // the session's opening each view was shown in
  WindowVoiceJournal voiceJournal_;
};

}  // namespace tallowin::app
