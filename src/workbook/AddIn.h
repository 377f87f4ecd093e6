#pragma once

#include "frame/Registry.h"

namespace tallowin::workbook {

// The add-in component with every command class of every subsystem.
const frame::Registry& addIn();

}  // namespace tallowin::workbook
