#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/ReplayScript.h"

namespace tallowin::app {

struct ReplayOptions {
  std::optional<std::string> file;             // the workbook the window starts with
  std::optional<std::filesystem::path> shots;  // where {"shot": …} writes its pictures
};

// Performs a script's steps on the window with real widget events, as a
// teacher's mouse and keyboard would: the window starts with the file once
// the answers at the head of the script are queued (start-up may ask), then
// each step runs in turn. The replay stops at a box left unanswered, an
// answer that does not fit, or a step the window cannot do (no such menu
// entry, tab or cell). Whatever is still open at the end is closed without
// saving. Returns the command line's exit status.
int replay(MainWindow& window, const std::vector<ReplayStep>& steps, const ReplayOptions& options);

}  // namespace tallowin::app
