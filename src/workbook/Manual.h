#pragma once

// The workbook's own macro "help" (menu entry "使用手册"): the manual is a
// file beside the program, so the macro tells where it is and what a term's
// work looks like.
namespace tallowin::workbook {

inline constexpr const char* kManualTitle = "使用手册";

// Shows the message box; attaches to the running host.
void showManual();

}  // namespace tallowin::workbook
