#pragma once

#include "engine/Grid.h"

namespace tallowin::host {

// The letters of a column as an address writes them (1 -> "A", 27 -> "AA"),
// for the addresses a command puts together: the engine's rule, so that the
// commands need not see the engine.
using engine::columnName;

}  // namespace tallowin::host
