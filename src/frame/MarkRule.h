#pragma once

#include "host/Host.h"

namespace tallowin::layout {

// Puts the data-entry rule of a test's mark column on `marks`, replacing any
// rule there: a decimal between 0 and the full mark, warning style (the
// teacher may keep an out-of-range mark), blanks allowed, titled "成绩无效",
// input method off.
void putMarkRule(const host::Range& marks, double fullMark);

}  // namespace tallowin::layout
