#pragma once

#include "frame/Registry.h"

namespace tallowin::frame {

// Adds the frame's command classes (start-up and the menu) to the add-in
// component. The sheet guard takes arguments and is called by the workbook
// directly.
void registerCommands(Registry& registry);

}  // namespace tallowin::frame
