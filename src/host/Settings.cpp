#include "host/Settings.h"

#include <charconv>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <system_error>

#include <fmt/format.h>

#include "engine/TextUtil.h"

namespace tallowin::host {
namespace {

constexpr std::string_view kDefaultSheetPassword = "=mkpw+358";
constexpr std::string_view kDefaultChartPassword = "=Qarvix+";
constexpr std::string_view kDefaultHostVersion = "11.0";
constexpr int kDefaultRecoverySeconds = 120;
// A day: longer would leave a day's typing without a recovery copy.
constexpr int kMaxRecoverySeconds = 86'400;
constexpr std::string_view kDefaultSoundFolder = "sound";
constexpr std::string_view kDefaultPrintTarget = "pdf:.";

// A settings file is a handful of lines; anything larger is not one.
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;
// The longest password a sheet's protection takes, in characters.
constexpr std::size_t kMaxPasswordLength = 255;

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

struct KeyNames {
  std::string_view name;         // in the settings file
  std::string_view environment;  // the variable
};

// In the order describe() lists them; indexed by Settings::Key.
constexpr std::array<KeyNames, 6> kKeys{{
    {"SheetPassword", "TALLOWIN_SHEET_PASSWORD"},
    {"ChartPassword", "TALLOWIN_CHART_PASSWORD"},
    {"HostVersion", "TALLOWIN_HOST_VERSION"},
    {"SoundFolder", "TALLOWIN_SOUND_FOLDER"},
    {"PrintTarget", "TALLOWIN_PRINT_TARGET"},
    {"RecoveryInterval", "TALLOWIN_RECOVERY_INTERVAL"},
}};

std::string_view trimSpaces(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool isVersionText(std::string_view text) {
  const std::size_t dot = text.find('.');
  if (dot == std::string_view::npos) return false;
  const auto allDigits = [](std::string_view part) {
    return !part.empty() && std::all_of(part.begin(), part.end(), engine::isAsciiDigit);
  };
  return allDigits(text.substr(0, dot)) && allDigits(text.substr(dot + 1));
}

// The sounds as installed: share/tallowin/sound beside the program's bin
// folder.
std::string defaultSoundFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::filesystem::path installed =
        (program.parent_path() / ".." / "share" / "tallowin" / "sound").lexically_normal();
    if (std::filesystem::is_directory(installed, error)) return installed.string();
  }
  return std::string(kDefaultSoundFolder);
}

// The setting of that name (in any case), by its place in kKeys.
std::optional<std::size_t> keyIndex(std::string_view name) {
  const auto known = std::find_if(kKeys.begin(), kKeys.end(),
                                  [&](const KeyNames& k) { return engine::equalsIgnoreAsciiCase(k.name, name); });
  if (known == kKeys.end()) return std::nullopt;
  return static_cast<std::size_t>(std::distance(kKeys.begin(), known));
}

std::string keyList() {
  std::string list;
  for (const KeyNames& key : kKeys) {
    if (!list.empty()) list += "、";
    list += key.name;
  }
  return list;
}

}  // namespace

Settings::Settings()
    : sheetPassword_(std::string(kDefaultSheetPassword)),
      chartPassword_(std::string(kDefaultChartPassword)),
      hostVersion_(kDefaultHostVersion),
      soundFolder_(defaultSoundFolder()),
      printTarget_(*parsePrintTarget(kDefaultPrintTarget)),
      recoveryInterval_(kDefaultRecoverySeconds) {}

Settings Settings::load(const std::optional<std::filesystem::path>& file) {
  Settings settings;
  if (file) settings.readFile(*file);
  settings.readEnvironment();
  return settings;
}

void Settings::assign(Key key, std::string_view value) {
  const std::string_view name = kKeys[static_cast<std::size_t>(key)].name;
  if (value.empty()) throw SettingsError(fmt::format("{} 没有值", name));
  if (!engine::isValidUtf8(value)) throw SettingsError(fmt::format("{} 的值不是有效的 UTF-8 文字", name));
  switch (key) {
    case Key::SheetPassword:
    case Key::ChartPassword:
      if (engine::codePointCount(value) > kMaxPasswordLength) {
        throw SettingsError(fmt::format("{} 太长：密码最多 {} 个字符", name, kMaxPasswordLength));
      }
      if (key == Key::SheetPassword) {
        sheetPassword_ = Secret(std::string(value));
        sheetPasswordSet_ = true;
      } else {
        chartPassword_ = Secret(std::string(value));
        chartPasswordSet_ = true;
      }
      return;
    case Key::HostVersion:
      if (!isVersionText(value)) {
        throw SettingsError(fmt::format("{} 的值不是版本号：应写成数字.数字，如 9.0 或 11.0", name));
      }
      hostVersion_ = value;
      return;
    case Key::SoundFolder:
      soundFolder_ = value;
      soundFolderSet_ = true;
      return;
    case Key::PrintTarget:
      if (const std::optional<PrintTarget> target = parsePrintTarget(value)) {
        printTarget_ = *target;
        return;
      }
      throw SettingsError(fmt::format("{} 的值无效：应为 pdf:文件夹（如 pdf:.）或 printer:打印机名", name));
    case Key::RecoveryInterval: {
      int seconds = 0;
      const auto [end, problem] = std::from_chars(value.data(), value.data() + value.size(), seconds);
      if (problem != std::errc() || end != value.data() + value.size() || seconds < 1 ||
          seconds > kMaxRecoverySeconds) {
        throw SettingsError(fmt::format("{} 的值无效：应为 1 到 {} 之间的秒数", name, kMaxRecoverySeconds));
      }
      recoveryInterval_ = std::chrono::seconds(seconds);
      return;
    }
  }
}

void Settings::readFile(const std::filesystem::path& file) {
  const std::string source = file.string();
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(file, error);
  if (!std::filesystem::exists(status)) throw SettingsError(fmt::format("找不到设置文件 {}", source));
  // A pipe or a device would keep the command waiting for ever.
  if (!std::filesystem::is_regular_file(status))
    throw SettingsError(fmt::format("设置文件 {} 不是普通文件，无法读取", source));
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) throw SettingsError(fmt::format("无法读取设置文件 {}", source));
  if (size > kMaxFileBytes) {
    throw SettingsError(fmt::format("设置文件 {} 太大（{} 字节）：设置文件最多 {} 字节", source, size, kMaxFileBytes));
  }
  std::ifstream in(file, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in && !in.eof()) throw SettingsError(fmt::format("无法读取设置文件 {}", source));
  readText(text, source);
}

void Settings::readText(std::string_view text, std::string_view source) {
  if (text.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) text.remove_prefix(kUtf8ByteOrderMark.size());
  Settings updated = *this;
  std::map<Key, int> firstLine;
  int lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    const auto fail = [&](const std::string& problem) {
      throw SettingsError(fmt::format("设置文件 {} 第 {} 行：{}", source, lineNumber, problem), lineNumber);
    };
    // No part of the line is ever quoted in a message, not even a name or a
    // value that is not a password: a mistyped line ("SheetPassword：秘密")
    // may hold one anywhere. Its number says where.
    if (!engine::isValidUtf8(line)) fail("不是有效的 UTF-8 文字");
    line = trimSpaces(line);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) fail("缺少“=”：每行应写成 名称 = 值");
    const std::string_view name = trimSpaces(line.substr(0, equals));
    if (name.empty()) fail("“=”前缺少设置项的名称");
    const std::optional<std::size_t> known = keyIndex(name);
    if (!known) fail("未知的设置项；可用的有 " + keyList());
    const auto key = static_cast<Key>(*known);
    if (const auto [earlier, first] = firstLine.emplace(key, lineNumber); !first) {
      fail(fmt::format("{} 已在第 {} 行给出", kKeys[*known].name, earlier->second));
    }
    try {
      updated.assign(key, trimSpaces(line.substr(equals + 1)));
    } catch (const SettingsError& problem) {
      fail(problem.what());
    }
  }
  *this = std::move(updated);
}

void Settings::readEnvironment() {
  Settings updated = *this;
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    const std::string variable(kKeys[i].environment);
    const char* value = std::getenv(variable.c_str());
    if (value == nullptr || *value == '\0') continue;
    try {
      updated.assign(static_cast<Key>(i), value);
    } catch (const SettingsError& problem) {
      throw SettingsError(fmt::format("环境变量 {}：{}", variable, problem.what()));
    }
  }
  *this = std::move(updated);
}

void Settings::readSetting(std::string_view name, std::string_view value, std::string_view source) {
  const std::optional<std::size_t> known = keyIndex(name);
  if (!known) throw SettingsError(fmt::format("{}：未知的设置项", source));
  try {
    assign(static_cast<Key>(*known), value);
  } catch (const SettingsError& problem) {
    throw SettingsError(fmt::format("{}：{}", source, problem.what()));
  }
}

std::string Settings::describe() const {
  const auto password = [](bool set) { return set ? "（已设置）" : "（默认）"; };
  return fmt::format("{} = {}\n{} = {}\n{} = {}\n{} = {}\n{} = {}\n{} = {}\n", kKeys[0].name,
                     password(sheetPasswordSet_), kKeys[1].name, password(chartPasswordSet_), kKeys[2].name,
                     hostVersion_, kKeys[3].name, soundFolder_, kKeys[4].name, printTarget_.text(), kKeys[5].name,
                     recoveryInterval_.count());
}

}  // namespace tallowin::host
