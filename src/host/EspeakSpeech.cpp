#include "host/EspeakSpeech.h"

#include <espeak-ng/speak_lib.h>

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/TextUtil.h"

namespace tallowin::host {
namespace {

constexpr const char* kVoice = "cmn-latn-pinyin";
// A name is a few characters; a cell holding a page of text is read only as
// far as this, so that speaking never holds up the typing for long.
constexpr std::size_t kMaxSpokenCharacters = 40;

// The samples of one synthesis, collected by the callback.
struct Collected {
  std::vector<std::int16_t> samples;
};

int collectSamples(short* wav, int count, espeak_EVENT* events) {
  if (!wav || count <= 0 || !events) return 0;
  auto* into = static_cast<Collected*>(events->user_data);
  if (into) into->samples.insert(into->samples.end(), wav, wav + count);
  return 0;  // go on
}

// libespeak-ng keeps one engine per process: it is started once, and one
// synthesis runs at a time.
std::mutex& engineMutex() {
  static std::mutex mutex;
  return mutex;
}

// The sample rate, or 0 when the engine or the voice cannot start. Called
// with the engine's mutex held.
int startedEngine() {
  static const int rate = [] {
    const int sampleRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (sampleRate <= 0) return 0;
    espeak_SetSynthCallback(collectSamples);
    if (espeak_SetVoiceByName(kVoice) != EE_OK) return 0;
    return sampleRate;
  }();
  return rate;
}

}  // namespace

EspeakSpeech::EspeakSpeech(std::shared_ptr<PcmOutput> output) : output_(std::move(output)) {}

void EspeakSpeech::Speak(const std::string& text) {
  if (std::optional<Pcm> pcm = synthesize(text); pcm && output_) output_->queue(std::move(*pcm));
}

std::optional<Pcm> EspeakSpeech::synthesize(const std::string& text) const {
  if (text.empty()) return std::nullopt;
  std::lock_guard<std::mutex> lock(engineMutex());
  const int rate = startedEngine();
  if (rate <= 0) return std::nullopt;
  std::string spoken = text;
  if (engine::codePointCount(spoken) > kMaxSpokenCharacters)
    spoken.resize(engine::codePointOffset(spoken, kMaxSpokenCharacters));
  Collected collected;
  // Plain UTF-8 text: markup in a name is read as it stands, never obeyed.
  const espeak_ERROR result =
      espeak_Synth(spoken.c_str(), spoken.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &collected);
  if (result != EE_OK || collected.samples.empty()) return std::nullopt;
  return Pcm{rate, 1, std::move(collected.samples)};
}

}  // namespace tallowin::host
