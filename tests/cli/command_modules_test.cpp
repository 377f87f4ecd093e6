// The built command loads its print and sound modules only when a command
// prints or plays: it starts without their libraries, the voice keyboard
// reaches the sound server through the sound module, and without the module
// it says so once and still keeps every mark.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/tallowin_process.h"
#include "host/pulse_null_sink.h"

namespace {

namespace fs = std::filesystem;
using Result = tallowin::clitest::ProcessResult;

class CommandModules : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = tallowin::clitest::freshTestFolder("modules");
    ASSERT_EQ(run({"new", "班级.xlsx"}).status, 0);
    ASSERT_EQ(run(tallowin::clitest::classOfTwoEdits()).status, 0);
  }
  void TearDown() override { fs::remove_all(dir); }

  Result run(const std::vector<std::string>& args, const std::vector<std::string>& env = {"TALLOWIN_SOUND=off"}) {
    return tallowin::clitest::runTallowin(dir, args, env);
  }

  fs::path dir;
};

TEST_F(CommandModules, TheCommandStartsWithoutThePrintAndSoundLibraries) {
  const std::string libraries = tallowin::clitest::librariesAtStart(dir);
  ASSERT_NE(libraries.find("libstdc++"), std::string::npos) << libraries;  // the list is there
  for (const char* library : {"libcairo", "libpango", "libcups", "libpulse", "libsndfile", "libespeak"})
    EXPECT_EQ(libraries.find(library), std::string::npos) << library << "\n" << libraries;
}

// Key sounds and a student's name each reach a sound server of the test's
// own, which logs the stream the command opened on it.
TEST_F(CommandModules, TheVoiceKeyboardPlaysAndSpeaksThroughTheSoundModule) {
  struct Case {
    const char* what;
    std::vector<std::string> options;
  };
  for (const Case& c : std::vector<Case>{{"key sounds", {}}, {"names read out", {"--no-key-sounds", "--read-names"}}}) {
    tallowin::hosttest::NullSinkServer server;
    if (!server.running()) GTEST_SKIP() << "pulseaudio could not start here:\n" << server.log();
    std::vector<std::string> args{"voice", "班级.xlsx", "--keys", "85\\n\\e"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Result voice = run(args, {"TALLOWIN_SOUND=on", "PULSE_SERVER=" + server.server()});
    ASSERT_EQ(voice.status, 0) << c.what << "\n" << voice.err;
    EXPECT_EQ(voice.out.find("无法载入"), std::string::npos) << c.what << "\n" << voice.out;
    const std::string log = server.log();
    EXPECT_NE(log.find("Created input"), std::string::npos) << c.what << "\n" << log;
    EXPECT_NE(log.find("\"Tallowin\""), std::string::npos) << c.what << "\n" << log;
  }
}

// A broken installation: the command without its modules beside it.
TEST_F(CommandModules, WithoutTheSoundModuleTheVoiceKeyboardSaysSoOnceAndKeepsTheMarks) {
  const fs::path lonely = tallowin::clitest::lonelyCopyOfTallowin(dir);
  const Result voice = tallowin::clitest::runProgram(lonely, dir, {"voice", "班级.xlsx", "--keys", "85\\n90\\n\\e"},
                                                     {"TALLOWIN_SOUND=on", "PULSE_SERVER=unix:/nonexistent"});
  ASSERT_EQ(voice.status, 0) << voice.err;
  const std::string warning = "无法载入声音组件：找不到 tallowin-sound.so";
  const std::size_t said = voice.out.find(warning);
  ASSERT_NE(said, std::string::npos) << voice.out;
  EXPECT_EQ(voice.out.find(warning, said + 1), std::string::npos) << voice.out;  // once, not at every key
  EXPECT_NE(voice.out.find("本次不播放按键声音，也不读出姓名。"), std::string::npos) << voice.out;
  EXPECT_EQ(run({"get", "班级.xlsx", "试卷分!C3:C4"}).out, "85\n90\n");
}

}  // namespace
