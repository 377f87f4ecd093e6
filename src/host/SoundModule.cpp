// The entry of the sound module.
#include "host/SoundModule.h"

#include "host/EspeakSpeech.h"
#include "host/PulseSound.h"

namespace tallowin::host {
namespace {

class PulseSoundModule final : public SoundModule {
 public:
  Services make() const override {
    auto output = std::make_shared<PulseSound>();
    return {output, std::make_shared<EspeakSpeech>(output)};
  }
  bool waitIdle(Sound& sound, std::chrono::milliseconds timeout) const override {
    auto* pulse = dynamic_cast<PulseSound*>(&sound);
    return !pulse || pulse->waitIdle(timeout);
  }
};

}  // namespace
}  // namespace tallowin::host

extern "C" const tallowin::host::SoundModule* tallowin_sound_module() {
  static const tallowin::host::PulseSoundModule module;
  return &module;
}
