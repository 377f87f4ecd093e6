#pragma once

#include <string_view>

#include "entry/frmImportData.h"
#include "entry/frmSpeakNum.h"

namespace tallowin::cli {

// The dialogs a macro may open that the command line cannot show, and the
// subcommand that does their work there (the window also names it while
// it has no view of its own for the dialog).
struct DialogSubcommand {
  std::string_view form;
  std::string_view caption;
  std::string_view subcommand;
};
inline constexpr DialogSubcommand kDialogSubcommands[] = {
    {entry::frmImportData::kName, "导入成绩", "import"},
    {entry::frmSpeakNum::kName, "语音键盘", "voice"},
};

}  // namespace tallowin::cli
