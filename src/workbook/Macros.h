#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/clsQuickInput.h"
#include "frame/Registry.h"
#include "frame/SheetRef.h"
#include "host/Host.h"
#include "workbook/AddIn.h"

// The class workbook's macros: which event of the workbook, and which menu
// entry, runs which command of the add-in.
//
//   the workbook opened                 clsTallowin.Begin, then the controls
//                                       a workbook made before lacks
//   the workbook closing                clsAddMenuBar.DeleteMenuBar
//   a menu entry clicked (its OnAction) the command of its row of the macro
//                                       table; "help" tells where the user
//                                       manual is and what a term's work is
//   the selection changed on the Raw Score sheet
//                                       clsQuickInput.LightDispRow(Target)
//   a mark written on the Raw Score sheet while Settings H2 holds 1 (typed,
//   spoken on the voice keyboard, imported, or by any code)
//                                       the student's row is hidden
//   the Growth Chart's B29 changed      clsChangeData.ChangeData
//   the confirm button clicked          clsAddTest.AddTestOK
//   the button 一键分析 clicked          clsOneKey.OneKey
//   a test chosen in the drop-down      Settings D2 := that test
//   a sheet renamed or deleted          clsBanReName.BanReName(sheet, former name)
//
// Commands without arguments are called through the add-in's registry by
// name. When an event's macro fails, the host's run-time error box shows the
// error and the workbook goes on, as with a macro that has no error handler.
namespace tallowin::workbook {

// The frame's sheet guard, clsBanReName.BanReName(cc, aa).
void guardSheet(const frame::SheetRef& cc, const std::string& aa);

// The calls of commands that take host objects; tests put their own in.
struct CommandHooks {
  std::function<void(const frame::SheetRef& cc, const std::string& aa)> banReName = guardSheet;
  std::function<void(const host::Range& Target)> lightDispRow = [](const host::Range& Target) {
    entry::clsQuickInput().LightDispRow(Target);
  };
};

// Runs the macro that a menu entry's OnAction names, for the class workbook
// `book`: the command of its row of the macro table, through `registry`, or
// the workbook's own "help". Raises host::Error 1004 for a name the table
// does not hold, 429 when the add-in has no such command, and whatever the
// command raises.
void runMacro(host::Workbook& book, std::string_view onAction, const frame::Registry& registry = addIn());

// The sheets of the layout that the workbook lacks, in tab order.
std::vector<std::string_view> missingSheets(host::Workbook& book);
// True when the workbook holds all eight sheets of the layout.
bool isClassWorkbook(host::Workbook& book);

// Installs the macros on a class workbook: its events run them, it becomes
// the workbook that holds the running macros, and the host's menu entries
// run their macros (on the active workbook when it is a class workbook).
// The opening macro is not run: call runOpeningMacro once installed.
// `registry` must outlive the workbook and the host's menu.
void installMacros(host::Workbook& book, const frame::Registry& registry = addIn(), CommandHooks hooks = {});

// The workbook's Open macro, as when the host opens it: start-up. Nothing
// happens when no macros are installed or events are off.
void runOpeningMacro(host::Workbook& book);

}  // namespace tallowin::workbook
