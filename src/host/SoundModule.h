#pragma once

#include <chrono>
#include <memory>

#include "host/Sound.h"
#include "host/Speech.h"

namespace tallowin::host {

// Key sounds and speech through the system's sound server (PulseSound and
// EspeakSpeech, over libpulse, libsndfile and libespeak-ng): a module of its
// own, so that a front end loads those libraries only when a command plays
// or speaks. It is reached through one function, tallowin_sound_module().
class SoundModule {
 public:
  virtual ~SoundModule() = default;

  struct Services {
    std::shared_ptr<Sound> sound;
    std::shared_ptr<Speech> speech;  // queued after the sound playing
  };
  virtual Services make() const = 0;
  // Waits until a sound that make() gave has played everything, at most
  // `timeout`; true when all is quiet.
  virtual bool waitIdle(Sound& sound, std::chrono::milliseconds timeout) const = 0;
};

// The file the module is built as and the name of its entry.
inline constexpr const char* kSoundModuleFile = "tallowin-sound.so";
inline constexpr const char* kSoundModuleEntry = "tallowin_sound_module";

}  // namespace tallowin::host

extern "C" const tallowin::host::SoundModule* tallowin_sound_module();
