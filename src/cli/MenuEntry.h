#pragma once

#include <string>
#include <string_view>

#include "host/Host.h"

namespace tallowin::cli {

// A caption as the teacher names it: the "&" that marks a key letter
// dropped ("&&" is one "&") and the "..." of an entry that opens a dialog
// too, so "导入成绩" names "导入成绩(&I)...".
std::string captionAsNamed(std::string_view caption);

// The OnAction of the entry of the add-in's menu, as start-up built it,
// whose caption is `caption` (as captionAsNamed reads both); empty when no entry
// has it. Raises UsageError when several entries have it, naming where.
std::string menuMacroFor(host::Application& app, std::string_view caption);

}  // namespace tallowin::cli
