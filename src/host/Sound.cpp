#include "host/Sound.h"

#include <filesystem>
#include <system_error>

namespace tallowin::host {

void RecordingSound::play(const std::string& path) {
  std::error_code error;
  const bool exists = !path.empty() && std::filesystem::is_regular_file(std::filesystem::path(path), error);
  events_.push_back({Event::Kind::Play, path, !exists});
  if (exists) current_ = path;
}

void RecordingSound::stop() {
  events_.push_back({Event::Kind::Stop, {}, false});
  current_.reset();
}

}  // namespace tallowin::host
