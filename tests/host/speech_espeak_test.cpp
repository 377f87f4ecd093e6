// Speech with libespeak-ng: synthesized without a device, handed to the
// sound output after what is playing.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "host/EspeakSpeech.h"
#include "pulse_null_sink.h"

namespace tallowin::hosttest {
namespace {

class RecordingPcm : public host::PcmOutput {
 public:
  void queue(host::Pcm pcm) override { queued.push_back(std::move(pcm)); }
  std::vector<host::Pcm> queued;
};

TEST(EspeakSpeech, SpeaksANameInMandarinThroughTheOutput) {
  auto output = std::make_shared<RecordingPcm>();
  host::EspeakSpeech speech(output);
  speech.Speak("张三");
  ASSERT_EQ(output->queued.size(), 1u);
  const host::Pcm& pcm = output->queued[0];
  EXPECT_EQ(pcm.rate, 22050);
  EXPECT_EQ(pcm.channels, 1);
  // Two syllables last a good part of a second, not a blip nor minutes.
  EXPECT_GT(pcm.frames(), pcm.rate / 5);
  EXPECT_LT(pcm.frames(), pcm.rate * 5);
}

TEST(EspeakSpeech, ALongerNameTakesLonger) {
  host::EspeakSpeech speech(nullptr);
  const auto two = speech.synthesize("张三");
  const auto four = speech.synthesize("欧阳明月");
  ASSERT_TRUE(two && four);
  EXPECT_GT(four->frames(), two->frames());
}

TEST(EspeakSpeech, AnEmptyTextSpeaksNothing) {
  auto output = std::make_shared<RecordingPcm>();
  host::EspeakSpeech speech(output);
  speech.Speak("");
  EXPECT_TRUE(output->queued.empty());
}

TEST(EspeakSpeech, MarkupInANameIsReadNotObeyed) {
  host::EspeakSpeech speech(nullptr);
  const auto plain = speech.synthesize("王五");
  const auto marked = speech.synthesize("<break time=\"10s\"/>王五");
  ASSERT_TRUE(plain && marked);
  EXPECT_LT(marked->frames(), plain->frames() + 22050 * 5);  // no ten-second pause
}

// A cell full of text is read only as far as a long name goes.
TEST(EspeakSpeech, ReadsAtMostFortyCharacters) {
  host::EspeakSpeech speech(nullptr);
  std::string forty, thousand;
  for (int i = 0; i < 40; ++i) forty += "张";
  for (int i = 0; i < 1000; ++i) thousand += "张";
  const auto shorter = speech.synthesize(forty);
  const auto longer = speech.synthesize(thousand);
  ASSERT_TRUE(shorter && longer);
  // The same forty characters (give or take the voice's small variations),
  // not twenty-five times as long.
  EXPECT_LT(longer->frames(), shorter->frames() * 3 / 2);
}

TEST(EspeakSpeech, IsHeardThroughTheSoundServer) {
  NullSinkServer server;
  if (!server.running()) GTEST_SKIP() << "pulseaudio could not start here:\n" << server.log();
  auto output = std::make_shared<host::PulseSound>(server.server());
  host::EspeakSpeech speech(output);
  const auto expected = speech.synthesize("李四");
  ASSERT_TRUE(expected);
  speech.Speak("李四");
  ASSERT_TRUE(output->waitIdle(std::chrono::seconds(20)));
  EXPECT_EQ(output->counters().finished, 1);
  EXPECT_GT(output->counters().framesWritten, expected->frames() / 2);
}

TEST(EspeakSpeech, WithoutASoundServerIsSilent) {
  auto output = std::make_shared<host::PulseSound>("unix:/nonexistent/tallowin/native");
  host::EspeakSpeech speech(output);
  speech.Speak("李四");
  ASSERT_TRUE(output->waitIdle(std::chrono::seconds(20)));
  EXPECT_EQ(output->counters().framesWritten, 0);
  EXPECT_EQ(output->counters().dropped, 1);
}

}  // namespace
}  // namespace tallowin::hosttest
