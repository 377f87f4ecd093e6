#pragma once

#include "frame/Registry.h"

namespace tallowin::reports {

// Adds this subsystem's command classes to the add-in component.
void registerCommands(frame::Registry& registry);

}  // namespace tallowin::reports
