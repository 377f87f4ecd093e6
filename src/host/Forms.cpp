#include "host/Forms.h"

#include <algorithm>

namespace tallowin::host {

UserForm* Forms::find(std::string_view name) const {
  for (const auto& form : loaded_)
    if (form->Name() == name) return form.get();
  return nullptr;
}

void Forms::Unload(UserForm& form) {
  const auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](const auto& f) { return f.get() == &form; });
  if (it == loaded_.end()) return;  // unloaded already
  std::unique_ptr<UserForm> leaving = std::move(*it);
  loaded_.erase(it);
  leaving->UserForm_Terminate();
  unloaded(*leaving);
  unloaded_.push_back(std::move(leaving));
}

void Forms::closeByFrame(UserForm& form) {
  int cancel = 0;
  form.UserForm_QueryClose(cancel, vbFormControlMenu);
  if (cancel == 0) Unload(form);
}

}  // namespace tallowin::host
