#pragma once

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "host/CommandBars.h"

class QMenu;
class QMenuBar;
class QObject;

namespace tallowin::app {

// What the window shows of a command bar's tree: when it changes (a command
// added, renamed, hid or deleted an entry) the menus are built again.
using MenuShape = std::vector<std::tuple<int, int, std::string, std::string, bool, bool, bool>>;
MenuShape menuShape(const host::CommandBar& bar);

// Adds to the menu bar a menu for each pop-up of the command bar that holds
// entries (the host's own empty menus are the window's), built from the
// model: captions with their & key letters, a separator above each entry
// that begins a group, pop-ups as sub-menus, hidden entries left out and
// disabled ones greyed. A click on a button calls `run` with its control.
// Returns the menus made, owned by the menu bar.
std::vector<QMenu*> addCommandBarMenus(QMenuBar* menuBar, const host::CommandBar& bar,
                                       const std::function<void(const host::CommandBarControl&)>& run);

}  // namespace tallowin::app
