#pragma once

#include "app/MainWindow.h"
#include "app/ReplayScript.h"

namespace tallowin::app {

// {"dialog": NAME, ...}: in the open dialog of that name (a form's view is
// named after its form), each control named in "set" is given its text as
// a teacher gives it (a field selected and typed over, a check box clicked
// until it shows the state, a list's item clicked); then "type" is typed
// into the dialog's keyboard focus; then the button "click" names is
// clicked.
void replayDialog(MainWindow& window, const ReplayStep& step);

}  // namespace tallowin::app
