#pragma once

#include "engine/TextUtil.h"

namespace tallowin::host {

// A text's length in characters (Unicode code points, as LEN counts them),
// and the byte offset of its character number `index`: the engine's rules,
// so that the commands need not see the engine.
using engine::codePointCount;
using engine::codePointOffset;

}  // namespace tallowin::host
