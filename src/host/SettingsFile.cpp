#include "host/SettingsFile.h"

#include <cstdlib>

namespace tallowin::host {

std::optional<std::filesystem::path> userSettingsFile() {
  if (const char* named = std::getenv("TALLOWIN_SETTINGS"); named && *named) return std::filesystem::path(named);
  std::filesystem::path folder;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
    folder = config;
  else if (const char* home = std::getenv("HOME"); home && *home)
    folder = std::filesystem::path(home) / ".config";
  else
    return std::nullopt;
  std::filesystem::path file = folder / "tallowin" / "settings.conf";
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  return file;
}

}  // namespace tallowin::host
