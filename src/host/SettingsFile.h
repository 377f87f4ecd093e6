#pragma once

#include <filesystem>
#include <optional>

namespace tallowin::host {

// The settings file a front end reads: the one TALLOWIN_SETTINGS names,
// else tallowin/settings.conf in the user's configuration folder
// (XDG_CONFIG_HOME, or ~/.config) when it exists; nothing otherwise.
std::optional<std::filesystem::path> userSettingsFile();

}  // namespace tallowin::host
