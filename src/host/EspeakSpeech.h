#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/PulseSound.h"
#include "host/Speech.h"

namespace tallowin::host {

// Speaks in Mandarin with libespeak-ng (the voice cmn-latn-pinyin, which
// reads Chinese characters, and pinyin with tone digits, as Mandarin). The
// text is synthesized on the caller's thread, which takes about a
// millisecond and needs no device, and the samples are queued on `output`
// after the sound playing there. When espeak-ng cannot start (no voice
// data), nothing is spoken.
class EspeakSpeech final : public Speech {
 public:
  explicit EspeakSpeech(std::shared_ptr<PcmOutput> output);

  void Speak(const std::string& text) override;
  // The samples for a text; nothing when it gives no sound or espeak-ng
  // cannot start.
  std::optional<Pcm> synthesize(const std::string& text) const;

 private:
  std::shared_ptr<PcmOutput> output_;
};

}  // namespace tallowin::host
