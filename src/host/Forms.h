#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/Error.h"

namespace tallowin::host {

// QueryClose's CloseMode: the window frame's close box, or Unload in code.
inline constexpr int vbFormControlMenu = 0;
inline constexpr int vbFormCode = 1;

// A dialog's model: the state of its controls and its event handlers, with
// no toolkit inside. A front end draws it and forwards the user's actions to
// its handlers. Each form type names itself with a static kName.
class UserForm {
 public:
  virtual ~UserForm() = default;
  virtual std::string_view Name() const = 0;
  // Set-up, once, when the form is loaded.
  virtual void UserForm_Initialize() {}
  // Closing by the window frame; setting Cancel keeps the form.
  virtual void UserForm_QueryClose(int& Cancel, int CloseMode) {
    (void)Cancel;
    (void)CloseMode;
  }
  // The form is unloading: its last handler.
  virtual void UserForm_Terminate() {}
};

// The forms of the running application. A form is loaded at its first Show
// (its set-up runs) and stays loaded, with its state, until it is unloaded;
// a later Show shows the same form again. Showing is modeless: the front end
// puts the form up and Show returns at once.
class Forms {
 public:
  virtual ~Forms() = default;

  template <class Form>
  Form& Show() {
    UserForm* loaded = find(Form::kName);
    Form* form = nullptr;
    if (loaded) {
      form = dynamic_cast<Form*>(loaded);
      if (!form) throw Error(13, "类型不匹配：窗体“" + std::string(Form::kName) + "”不是这个窗体");
    } else {
      releaseUnloaded();
      auto created = std::make_unique<Form>();
      form = created.get();
      loaded_.push_back(std::move(created));
      try {
        form->UserForm_Initialize();
      } catch (...) {
        loaded_.pop_back();  // a form whose set-up failed does not load
        throw;
      }
    }
    shown(*form);
    return *form;
  }

  // The loaded form of that name, or null.
  UserForm* find(std::string_view name) const;
  // Unloads the form: its Terminate runs and the front end takes it down.
  // The form lives on until the next form is loaded, since Unload is often
  // called from one of the form's own handlers.
  void Unload(UserForm& form);
  // The window frame's close box: QueryClose, then Unload unless cancelled.
  void closeByFrame(UserForm& form);

 protected:
  // The front end puts the form up (or to the front) and returns at once.
  virtual void shown(UserForm& form) = 0;
  // The front end takes the form down.
  virtual void unloaded(UserForm& form) { (void)form; }

 private:
  void releaseUnloaded() { unloaded_.clear(); }

  std::vector<std::unique_ptr<UserForm>> loaded_;
  std::vector<std::unique_ptr<UserForm>> unloaded_;
};

// Forms nobody sees: they load, keep their state and unload as usual.
class HiddenForms : public Forms {
 protected:
  void shown(UserForm&) override {}
};

// Records each showing and unloading, for tests: "show frmSpeakNum",
// "unload frmSpeakNum".
class RecordingForms : public Forms {
 public:
  const std::vector<std::string>& events() const { return events_; }

 protected:
  void shown(UserForm& form) override { events_.push_back("show " + std::string(form.Name())); }
  void unloaded(UserForm& form) override { events_.push_back("unload " + std::string(form.Name())); }

 private:
  std::vector<std::string> events_;
};

}  // namespace tallowin::host
