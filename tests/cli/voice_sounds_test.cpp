// The sixteen key sounds the build speaks with espeak-ng.
#include <gtest/gtest.h>

#include <string>

#include "host/PulseSound.h"

namespace {

TEST(VoiceSounds, EveryKeyOfTheKeyboardHasASpokenSound) {
  for (const char* name :
       {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "point", "plus", "minus", "multiply", "divide", "enter"}) {
    const std::string path = std::string(TALLOWIN_BUILD_SOUND_FOLDER) + "/" + name + ".wav";
    const auto pcm = tallowin::host::readSoundFile(path);
    ASSERT_TRUE(pcm.has_value()) << path;
    // A syllable or two: more than a click, less than a sentence.
    EXPECT_GT(pcm->frames(), pcm->rate / 10) << path;
    EXPECT_LT(pcm->frames(), pcm->rate * 3) << path;
  }
}

// "Enter" is said as 确定, two syllables: longer than any one digit.
TEST(VoiceSounds, EnterIsLongerThanADigit) {
  const std::string folder = TALLOWIN_BUILD_SOUND_FOLDER;
  const auto enter = tallowin::host::readSoundFile(folder + "/enter.wav");
  const auto eight = tallowin::host::readSoundFile(folder + "/8.wav");
  ASSERT_TRUE(enter && eight);
  EXPECT_GT(enter->frames(), eight->frames());
}

}  // namespace
