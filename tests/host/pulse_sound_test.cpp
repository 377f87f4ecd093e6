// The sound service through a real sound server: a PulseAudio null sink of
// the test's own, and no server at all.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "host/PulseSound.h"
#include "pulse_null_sink.h"

namespace tallowin::hosttest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using host::PulseSound;

// Generous bounds on waiting for the worker: a test never measures time,
// it only must not wait for ever when something is wrong.
constexpr auto kPatience = 20s;

template <class Condition>
bool eventually(Condition&& condition) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

class SoundFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tallowin-sound-" + std::to_string(getpid()));
    fs::create_directories(dir);
    writeToneFile(dir / "short.wav", 2205);  // a tenth of a second
    writeToneFile(dir / "long.wav", 22050 * 30);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string file(const char* name) const { return (dir / name).string(); }

  fs::path dir;
};

TEST_F(SoundFiles, ReadsAWaveFileAsSamples) {
  const auto pcm = host::readSoundFile(file("short.wav"));
  ASSERT_TRUE(pcm.has_value());
  EXPECT_EQ(pcm->rate, 22050);
  EXPECT_EQ(pcm->channels, 1);
  EXPECT_EQ(pcm->frames(), 2205);
  EXPECT_EQ(pcm->samples[0], -8000);
  EXPECT_FALSE(host::readSoundFile(file("missing.wav")).has_value());
}

class WithNullSink : public SoundFiles {
 protected:
  void SetUp() override {
    SoundFiles::SetUp();
    if (!server.running()) GTEST_SKIP() << "pulseaudio could not start here:\n" << server.log();
  }
  NullSinkServer server;
};

TEST_F(WithNullSink, PlaysAFileToItsEnd) {
  PulseSound sound(server.server());
  sound.play(file("short.wav"));
  ASSERT_TRUE(sound.waitIdle(kPatience));
  const auto counters = sound.counters();
  EXPECT_EQ(counters.started, 1);
  EXPECT_EQ(counters.finished, 1);
  EXPECT_EQ(counters.framesWritten, 2205);
  EXPECT_EQ(counters.dropped, 0);
}

TEST_F(WithNullSink, ANewSoundReplacesOneStillPlaying) {
  PulseSound sound(server.server());
  sound.play(file("long.wav"));
  ASSERT_TRUE(eventually([&] { return sound.counters().started == 1; }));
  sound.play(file("short.wav"));
  ASSERT_TRUE(sound.waitIdle(kPatience));
  const auto counters = sound.counters();
  EXPECT_EQ(counters.interrupted, 1);
  EXPECT_EQ(counters.finished, 1);
  EXPECT_EQ(counters.started, 2);
}

TEST_F(WithNullSink, AMissingFileLeavesTheSoundPlayingAloneAndStopEndsIt) {
  PulseSound sound(server.server());
  sound.play(file("long.wav"));
  ASSERT_TRUE(eventually([&] { return sound.counters().started == 1; }));
  sound.play(file("missing.wav"));
  EXPECT_FALSE(sound.waitIdle(50ms));  // still playing
  sound.stop();
  ASSERT_TRUE(sound.waitIdle(kPatience));
  EXPECT_EQ(sound.counters().interrupted, 1);
  EXPECT_EQ(sound.counters().started, 1);
}

TEST_F(WithNullSink, QueuedSamplesFollowTheSoundPlaying) {
  PulseSound sound(server.server());
  sound.play(file("short.wav"));
  sound.queue(*host::readSoundFile(file("short.wav")));
  ASSERT_TRUE(sound.waitIdle(kPatience));
  EXPECT_EQ(sound.counters().finished, 2);
  EXPECT_EQ(sound.counters().framesWritten, 2 * 2205);
}

TEST_F(WithNullSink, EndingWhilePlayingStopsTheSound) {
  {
    PulseSound sound(server.server());
    sound.play(file("long.wav"));
    ASSERT_TRUE(eventually([&] { return sound.counters().started == 1; }));
  }  // the destructor returns without waiting for thirty seconds of sound
  SUCCEED();
}

TEST_F(SoundFiles, WithoutAServerSoundsAreDroppedInSilence) {
  PulseSound sound("unix:" + (dir / "no-server" / "native").string());
  sound.play(file("short.wav"));
  sound.play(file("long.wav"));
  ASSERT_TRUE(sound.waitIdle(kPatience));
  const auto counters = sound.counters();
  EXPECT_EQ(counters.started, 0);
  EXPECT_EQ(counters.framesWritten, 0);
  EXPECT_GE(counters.dropped, 1);
  sound.play(file("short.wav"));  // and it keeps trying, silently
  EXPECT_TRUE(sound.waitIdle(kPatience));
}

}  // namespace
}  // namespace tallowin::hosttest
