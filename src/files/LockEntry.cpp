#include "files/LockEntry.h"

#include <charconv>
#include <vector>

#include <fmt/format.h>

namespace tallowin::files {
namespace {

constexpr std::string_view kTallowinPrefix = "tallowin:pid=";
constexpr std::size_t kFields = 5;

std::string escaped(const std::string& field) {
  std::string out;
  for (const char c : field) {
    if (c == ',' || c == ';' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

std::optional<long> LockEntry::tallowinProcess() const {
  if (!program.starts_with(kTallowinPrefix)) return std::nullopt;
  const std::string_view digits = std::string_view(program).substr(kTallowinPrefix.size());
  long pid = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  if (error != std::errc() || end != digits.data() + digits.size() || pid <= 0) return std::nullopt;
  return pid;
}

std::string formatLockEntry(const LockEntry& entry) {
  return escaped(entry.author) + "," + escaped(entry.user) + "," + escaped(entry.host) + "," + escaped(entry.date) +
         "," + escaped(entry.program) + ";";
}

std::optional<LockEntry> parseLockEntry(std::string_view text) {
  std::vector<std::string> fields(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size()) {
      fields.back() += text[++i];
    } else if (c == ',') {
      if (fields.size() == kFields) return std::nullopt;
      fields.emplace_back();
    } else if (c == ';') {
      if (fields.size() != kFields) return std::nullopt;
      return LockEntry{fields[0], fields[1], fields[2], fields[3], fields[4]};
    } else {
      fields.back() += c;
    }
  }
  return std::nullopt;  // no ';': not written to its end
}

std::string describeHolder(const LockEntry& entry) {
  std::string text = entry.tallowinProcess() ? "另一个 Tallowin 命令，" : "";
  text += "使用者 " + (entry.who().empty() ? std::string("不明") : entry.who());
  if (!entry.host.empty()) text += "，电脑 " + entry.host;
  if (!entry.date.empty()) text += "，" + entry.date + " 起";
  return text;
}

std::string lockDate(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  return fmt::format("{:02}.{:02}.{:04} {:02}:{:02}", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900,
                     local.tm_hour, local.tm_min);
}

std::string tallowinProgram(long processId) { return std::string(kTallowinPrefix) + std::to_string(processId); }

}  // namespace tallowin::files
