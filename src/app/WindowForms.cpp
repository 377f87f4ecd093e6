#include "app/WindowForms.h"

#include <vector>

#include "app/ImportDataView.h"
#include "app/MainWindow.h"
#include "app/SpeakNumView.h"
#include "cli/VoiceJournalMarks.h"
#include "entry/frmImportData.h"
#include "entry/frmSpeakNum.h"

namespace tallowin::app {

bool WindowForms::hasView(std::string_view form) {
  return form == entry::frmSpeakNum::kName || form == entry::frmImportData::kName;
}

QWidget* WindowForms::view(std::string_view form) const {
  const auto found = views_.find(form);
  return found == views_.end() ? nullptr : found->second.data();
}

void WindowForms::afterAction(host::Workbook* book, int openings) {
  voiceJournal_.settle(book);
  std::vector<std::string> stale;
  for (const auto& [name, opening] : openedIn_)
    if (!book || opening != openings) stale.push_back(name);
  for (const std::string& name : stale)
    if (host::UserForm* form = find(name)) Unload(*form);
}

std::string WindowForms::offerLeftVoiceMarks(entry::frmSpeakNum& form) {
  const host::Workbook* book = window_->session().book();
  if (!book) return {};
  return voiceJournal_.offerLeftMarks(book->path(), form, window_->prompts());
}

void WindowForms::shown(host::UserForm& form) {
  if (!window_ || !hasView(form.Name())) return;
  QPointer<QWidget>& view = views_[std::string(form.Name())];
  if (!view) {
    if (auto* voice = dynamic_cast<entry::frmSpeakNum*>(&form)) {
      std::string written = offerLeftVoiceMarks(*voice);
      while (!written.empty() && written.back() == '\n') written.pop_back();
      view = new SpeakNumView(*voice, *window_, voiceJournal_);
      if (!written.empty())
        window_->prompts().MsgBox(written, host::vbInformation, std::string(cli::kVoiceKeyboardTitle));
    }
    if (auto* import = dynamic_cast<entry::frmImportData*>(&form)) view = new ImportDataView(*import, *window_);
    if (!view) return;
    view->setAttribute(Qt::WA_DeleteOnClose);
  }
  openedIn_[std::string(form.Name())] = window_->session().openings();
  view->show();
  view->raise();
  view->activateWindow();
}

// The model lives on a little after it is unloaded; the view lets go of it
// at once and goes.
void WindowForms::unloaded(host::UserForm& form) {
  if (const auto opened = openedIn_.find(form.Name()); opened != openedIn_.end()) openedIn_.erase(opened);
  const auto found = views_.find(form.Name());
  if (found == views_.end()) return;
  QPointer<QWidget> view = found->second;
  views_.erase(found);
  if (!view) return;
  if (auto* voice = dynamic_cast<SpeakNumView*>(view.data())) voice->formGone();
  if (auto* import = dynamic_cast<ImportDataView*>(view.data())) import->formGone();
  view->close();
}

}  // namespace tallowin::app
