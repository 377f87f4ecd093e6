#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tallowin::host {

// Plays sound files without waiting for them: play() returns at once. A new
// sound replaces one still playing. A file that is missing plays nothing and
// is no error (the sound is a courtesy, not a step of a command); it leaves a
// sound already playing alone.
class Sound {
 public:
  virtual ~Sound() = default;
  virtual void play(const std::string& path) = 0;
  virtual void stop() = 0;
};

// No sound at all.
class NullSound : public Sound {
 public:
  void play(const std::string&) override {}
  void stop() override {}
};

// Records what would be played, for tests. It checks that the file exists,
// as a player would, and keeps the sound last started until it is stopped
// or replaced (it does not know how long a sound lasts).
class RecordingSound : public Sound {
 public:
  struct Event {
    enum class Kind { Play, Stop };
    Kind kind = Kind::Play;
    std::string path;      // for Play
    bool missing = false;  // for Play: no such file, nothing played

    bool operator==(const Event&) const = default;
  };

  void play(const std::string& path) override;
  void stop() override;

  const std::vector<Event>& events() const { return events_; }
  // The sound started last and neither stopped nor replaced since.
  const std::optional<std::string>& current() const { return current_; }

 private:
  std::vector<Event> events_;
  std::optional<std::string> current_;
};

}  // namespace tallowin::host
