#pragma once

#include "engine/Value.h"

namespace tallowin::host {

// What a property of the host gives or takes: empty, a number, a text, a
// boolean or an error value; the engine's value type.
using Variant = engine::Value;
using engine::ErrorCode;
using engine::ValueKind;

}  // namespace tallowin::host
