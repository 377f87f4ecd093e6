#include "app/WindowForms.h"

#include "app/ImportDataView.h"
#include "app/MainWindow.h"
#include "app/SpeakNumView.h"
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

void WindowForms::afterAction(host::Workbook* book) { voiceJournal_.settle(book); }

void WindowForms::shown(host::UserForm& form) {
  if (!window_ || !hasView(form.Name())) return;
  QPointer<QWidget>& view = views_[std::string(form.Name())];
  if (!view) {
    if (auto* voice = dynamic_cast<entry::frmSpeakNum*>(&form))
      view = new SpeakNumView(*voice, *window_, voiceJournal_);
    if (auto* import = dynamic_cast<entry::frmImportData*>(&form)) view = new ImportDataView(*import, *window_);
    if (!view) return;
    view->setAttribute(Qt::WA_DeleteOnClose);
  }
  view->show();
  view->raise();
  view->activateWindow();
}

// The model lives on a little after it is unloaded; the view lets go of it
// at once and goes.
void WindowForms::unloaded(host::UserForm& form) {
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
