#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Sound.h"

namespace tallowin::host {

// Sound as samples: 16-bit signed, channels interleaved.
struct Pcm {
  int rate = 22050;
  int channels = 1;
  std::vector<std::int16_t> samples;

  std::int64_t frames() const { return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0; }
};

// Reads a sound file (a wave file, or any format libsndfile knows) as
// 16-bit samples; nothing when the file is missing or no sound file.
std::optional<Pcm> readSoundFile(const std::string& path);

// Where synthesized sound goes to be heard.
class PcmOutput {
 public:
  virtual ~PcmOutput() = default;
  // Plays the samples once what is playing now has ended; returns at once.
  virtual void queue(Pcm pcm) = 0;
};

// Sound through the system's sound server (PulseAudio, or PipeWire's pulse
// server). A worker thread of its own talks to the server, so play() only
// reads the file and returns at once; a new sound stops the one playing and
// anything queued after it. Without a server or an output device the sounds
// are dropped in silence: the worker connects with a bounded wait, never
// starts a server itself, and tries again at the next sound.
class PulseSound final : public Sound, public PcmOutput {
 public:
  // `server` as PULSE_SERVER spells it ("unix:/run/user/1000/pulse/native");
  // empty for the usual one of the session.
  explicit PulseSound(std::string server = {});
  ~PulseSound() override;
  PulseSound(const PulseSound&) = delete;
  PulseSound& operator=(const PulseSound&) = delete;

  void play(const std::string& path) override;
  void stop() override;
  void queue(Pcm pcm) override;

  // What the worker has done, for tests and diagnostics.
  struct Counters {
    int started = 0;      // sounds that reached the server
    int finished = 0;     // sounds played to their end
    int interrupted = 0;  // sounds stopped or replaced while playing
    int dropped = 0;      // sounds not played: no server, or it failed
    std::int64_t framesWritten = 0;
  };
  Counters counters() const;
  // Waits until nothing plays or waits to be played, at most `timeout`;
  // true when all is quiet (the command line lets the last key finish).
  bool waitIdle(std::chrono::milliseconds timeout) const;

 private:
  struct Worker;
  std::unique_ptr<Worker> worker_;
};

}  // namespace tallowin::host
