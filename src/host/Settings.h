#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/PrintTarget.h"
#include "host/Secret.h"

namespace tallowin::host {

// A settings file or variable that cannot be used. The text says where
// (file and line, or variable) and what is wrong; it never quotes the line
// or the value, which may hold a password.
class SettingsError : public std::runtime_error {
 public:
  explicit SettingsError(const std::string& message, int line = 0) : std::runtime_error(message), line_(line) {}
  // The file's line, counted from 1; 0 when the error is not on a line.
  int line() const { return line_; }

 private:
  int line_;
};

// The settings of a run: the two passwords the add-in protects its sheets and
// charts with, the host version it reports, the folder of its sound files and
// where printing goes. Each has a default; a settings file given by the
// caller overrides the defaults and the environment overrides the file.
//
// The file is UTF-8 text of `Name = Value` lines (Name as listed in
// describe(), in any case); blank lines and lines starting with # are
// skipped. A value is everything after the first '=', spaces around it
// trimmed, so a password may itself begin with '='. A line without '=', an
// unknown or repeated name and an empty or invalid value are errors with the
// line's number. The variables are TALLOWIN_SHEET_PASSWORD,
// TALLOWIN_CHART_PASSWORD, TALLOWIN_HOST_VERSION, TALLOWIN_SOUND_FOLDER and
// TALLOWIN_PRINT_TARGET and TALLOWIN_RECOVERY_INTERVAL; one that is empty
// counts as not set.
class Settings {
 public:
  // The defaults.
  Settings();

  // The defaults, then `file` when given, then the environment.
  static Settings load(const std::optional<std::filesystem::path>& file);

  // Raises SettingsError when the file cannot be read or is wrong; the
  // settings are then unchanged.
  void readFile(const std::filesystem::path& file);
  // The same for a file's text; `source` names it in messages.
  void readText(std::string_view text, std::string_view source);
  void readEnvironment();
  // One setting given another way, such as a command-line option; `source`
  // names it in messages ("--host-version"). `name` is one describe() lists.
  void readSetting(std::string_view name, std::string_view value, std::string_view source);

  const Secret& sheetPassword() const { return sheetPassword_; }
  const Secret& chartPassword() const { return chartPassword_; }
  // Digits, a dot, digits: "11.0" (the default) or "9.0".
  const std::string& hostVersion() const { return hostVersion_; }
  // By default the folder where the project installs the voice keyboard's
  // sounds beside the running program, ../share/tallowin/sound from its
  // folder, when it is there; else "sound".
  const std::string& soundFolder() const { return soundFolder_; }
  // True while neither a file nor the environment has named the folder.
  bool soundFolderIsDefault() const { return !soundFolderSet_; }
  const PrintTarget& printTarget() const { return printTarget_; }
  // How long after a change the window writes its recovery copy of the
  // workbook: two minutes unless set (in seconds).
  std::chrono::seconds recoveryInterval() const { return recoveryInterval_; }

  // One `Name = value` line per setting, for the teacher; a password shows
  // only whether it was set: （已设置） or （默认）.
  std::string describe() const;

 private:
  enum class Key { SheetPassword, ChartPassword, HostVersion, SoundFolder, PrintTarget, RecoveryInterval };
  // Checks and stores a value; raises SettingsError with what is wrong, for
  // the caller to say where.
  void assign(Key key, std::string_view value);

  Secret sheetPassword_;
  Secret chartPassword_;
  bool sheetPasswordSet_ = false;
  bool chartPasswordSet_ = false;
  bool soundFolderSet_ = false;
  std::string hostVersion_;
  std::string soundFolder_;
  PrintTarget printTarget_;
  std::chrono::seconds recoveryInterval_;
};

}  // namespace tallowin::host
