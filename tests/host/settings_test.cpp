#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "host/Settings.h"

namespace tallowin::host {
namespace {

const std::vector<std::string> kVariables{"TALLOWIN_SHEET_PASSWORD", "TALLOWIN_CHART_PASSWORD", "TALLOWIN_HOST_VERSION",
                                          "TALLOWIN_SOUND_FOLDER", "TALLOWIN_PRINT_TARGET"};

// Clears the settings' variables for a test and puts back what was there.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& name : kVariables) {
      const char* value = std::getenv(name.c_str());
      saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name.c_str());
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < kVariables.size(); ++i) {
      if (saved_[i]) {
        setenv(kVariables[i].c_str(), saved_[i]->c_str(), 1);
      } else {
        unsetenv(kVariables[i].c_str());
      }
    }
  }

 private:
  std::vector<std::optional<std::string>> saved_;
};

Settings fromText(const std::string& text) {
  Settings settings;
  settings.readText(text, "tallowin.conf");
  return settings;
}

TEST_F(SettingsTest, Defaults) {
  const Settings settings = Settings::load(std::nullopt);
  EXPECT_EQ(settings.sheetPassword().reveal(), "=mkpw+358");
  EXPECT_EQ(settings.chartPassword().reveal(), "=Qarvix+");
  EXPECT_EQ(settings.hostVersion(), "11.0");
  EXPECT_EQ(settings.soundFolder(), "sound");
  EXPECT_EQ(settings.printTarget(), (PrintTarget{PrintTarget::Kind::PdfFolder, "."}));
  EXPECT_EQ(settings.describe(),
            "SheetPassword = （默认）\n"
            "ChartPassword = （默认）\n"
            "HostVersion = 11.0\n"
            "SoundFolder = sound\n"
            "PrintTarget = pdf:.\n"
            "RecoveryInterval = 120\n");
  EXPECT_EQ(settings.recoveryInterval(), std::chrono::seconds(120));
}

TEST_F(SettingsTest, ReadsAFile) {
  const Settings settings = fromText(
      "\xEF\xBB\xBF# 学校机房的设置\n"
      "\n"
      "  HostVersion = 9.0  \r\n"
      "SheetPassword==abc#1 = 2\n"
      "   # 注释也可以缩进\n"
      "soundfolder\t=\t声音/铃声\n"
      "PrintTarget = printer:办公室 HP\n"
      "RecoveryInterval = 30\n");
  EXPECT_EQ(settings.hostVersion(), "9.0");
  EXPECT_EQ(settings.recoveryInterval(), std::chrono::seconds(30));
  EXPECT_EQ(settings.sheetPassword().reveal(), "=abc#1 = 2");  // all after the first '='
  EXPECT_EQ(settings.chartPassword().reveal(), "=Qarvix+");
  EXPECT_EQ(settings.soundFolder(), "声音/铃声");
  EXPECT_EQ(settings.printTarget(), (PrintTarget{PrintTarget::Kind::Printer, "办公室 HP"}));
}

TEST_F(SettingsTest, RefusesBadLinesNamingTheLine) {
  struct Case {
    std::string text;
    int line;
    std::string says;
  };
  for (const Case& c : std::vector<Case>{
           {"HostVersion = 9.0\nSheetPassword\n", 2, "缺少“=”"},
           {"# x\n\nColour = red\n", 3, "未知的设置项；可用的有 SheetPassword、"},
           {"= 9.0\n", 1, "缺少设置项的名称"},
           {"HostVersion = 9.0\nHostVersion = 11.0\n", 2, "HostVersion 已在第 1 行给出"},
           {"HostVersion =\n", 1, "HostVersion 没有值"},
           {"HostVersion = 11\n", 1, "不是版本号"},
           {"HostVersion = v9.0\n", 1, "不是版本号"},
           {"HostVersion = 9.0.1\n", 1, "不是版本号"},
           {"HostVersion = .0\n", 1, "不是版本号"},
           {"PrintTarget = lpt1\n", 1, "PrintTarget 的值无效"},
           {"PrintTarget = pdf:\n", 1, "PrintTarget 的值无效"},
           {"SoundFolder = \xFF\n", 1, "UTF-8"},
           {"RecoveryInterval = 0\n", 1, "RecoveryInterval 的值无效"},
           {"RecoveryInterval = 2分钟\n", 1, "RecoveryInterval 的值无效"},
           {"RecoveryInterval = -5\n", 1, "RecoveryInterval 的值无效"},
           {"RecoveryInterval = 86401\n", 1, "RecoveryInterval 的值无效"},
           {"SheetPassword = " + std::string(256, 'x') + "\n", 1, "密码最多 255 个字符"},
       }) {
    try {
      fromText(c.text);
      ADD_FAILURE() << "taken: " << c.text;
    } catch (const SettingsError& error) {
      EXPECT_EQ(error.line(), c.line) << c.text;
      const std::string message = error.what();
      EXPECT_NE(message.find("tallowin.conf 第 " + std::to_string(c.line) + " 行"), std::string::npos) << message;
      EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
  }
}

TEST_F(SettingsTest, AWrongFileChangesNothing) {
  Settings settings;
  EXPECT_THROW(settings.readText("HostVersion = 9.0\nNoSuchKey = 1\n", "x"), SettingsError);
  EXPECT_EQ(settings.hostVersion(), "11.0");
}

TEST_F(SettingsTest, TheEnvironmentWinsOverTheFile) {
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "tallowin_settings_test.conf";
  std::ofstream(file) << "HostVersion = 9.0\nSoundFolder = 文件里的\nChartPassword = 文件里的密码\n";
  setenv("TALLOWIN_HOST_VERSION", "11.0", 1);
  setenv("TALLOWIN_SHEET_PASSWORD", "环境密码", 1);
  setenv("TALLOWIN_PRINT_TARGET", "pdf:打印", 1);
  setenv("TALLOWIN_SOUND_FOLDER", "", 1);  // empty: not set
  const Settings settings = Settings::load(file);
  std::filesystem::remove(file);
  EXPECT_EQ(settings.hostVersion(), "11.0");
  EXPECT_EQ(settings.sheetPassword().reveal(), "环境密码");
  EXPECT_EQ(settings.chartPassword().reveal(), "文件里的密码");
  EXPECT_EQ(settings.soundFolder(), "文件里的");
  EXPECT_EQ(settings.printTarget(), (PrintTarget{PrintTarget::Kind::PdfFolder, "打印"}));
}

TEST_F(SettingsTest, ABadVariableNamesItself) {
  setenv("TALLOWIN_HOST_VERSION", "十一", 1);
  try {
    Settings::load(std::nullopt);
    FAIL();
  } catch (const SettingsError& error) {
    EXPECT_EQ(error.line(), 0);
    EXPECT_NE(std::string(error.what()).find("环境变量 TALLOWIN_HOST_VERSION"), std::string::npos) << error.what();
  }
}

// A setting given as a command-line option is named by the option, not as
// a line of a settings file.
TEST_F(SettingsTest, ASettingGivenElsewhereNamesItsSource) {
  Settings settings;
  settings.readSetting("HostVersion", "9.0", "--host-version");
  EXPECT_EQ(settings.hostVersion(), "9.0");
  try {
    settings.readSetting("HostVersion", "九", "--host-version");
    FAIL();
  } catch (const SettingsError& error) {
    const std::string message = error.what();
    EXPECT_EQ(message.rfind("--host-version：HostVersion 的值不是版本号", 0), 0U) << message;
    EXPECT_EQ(message.find("设置文件"), std::string::npos) << message;
  }
  EXPECT_EQ(settings.hostVersion(), "9.0");
}

TEST_F(SettingsTest, AMissingFileIsAnError) {
  EXPECT_THROW(Settings::load(std::filesystem::path(::testing::TempDir()) / "no_such_tallowin.conf"), SettingsError);
}

TEST_F(SettingsTest, PasswordsNeverAppearInDescriptionsOrMessages) {
  setenv("TALLOWIN_CHART_PASSWORD", "秘密二号", 1);
  Settings settings = Settings::load(std::nullopt);
  settings.readText("SheetPassword = 秘密一号\n", "x");
  const std::string description = settings.describe();
  EXPECT_EQ(description.find("秘密"), std::string::npos) << description;
  EXPECT_EQ(description.find("mkpw"), std::string::npos) << description;
  EXPECT_NE(description.find("SheetPassword = （已设置）\n"), std::string::npos) << description;
  EXPECT_NE(description.find("ChartPassword = （已设置）\n"), std::string::npos) << description;

  // A mistyped line that holds a password is named by its number, never
  // quoted back, whichever part of it was read as the name or the value.
  for (const std::string& text : std::vector<std::string>{
           "SheetPassword 秘密三号\n",
           "SheetPassword = 秘密三号" + std::string(300, 'x'),
           "# 机房\nSheetPassword：秘密三号\n",
           "# 机房\nSheetPassword：秘密三号 = 1\n",
           "# 机房\nSheetPassword：秘密=三号\n",
           "# 机房\n秘密三号 = SheetPassword\n",
           "# 机房\nHostVersion = 秘密三号\n",
           "# 机房\nPrintTarget = 秘密三号\n",
           "# 机房\nSheetPassword = \xFF秘密三号\n",
       }) {
    try {
      fromText(text);
      ADD_FAILURE() << text;
    } catch (const SettingsError& error) {
      const std::string message = error.what();
      EXPECT_EQ(message.find("秘密"), std::string::npos) << message;
      EXPECT_EQ(message.find("三号"), std::string::npos) << message;
      EXPECT_NE(message.find("第 " + std::to_string(error.line()) + " 行"), std::string::npos) << message;
    }
  }
}

TEST(PrintTarget, ReadsPdfFoldersAndPrinters) {
  struct Case {
    const char* text;
    std::optional<PrintTarget> target;
  };
  for (const Case& c : std::vector<Case>{{"pdf:.", PrintTarget{PrintTarget::Kind::PdfFolder, "."}},
                                         {"PDF:out/pdf", PrintTarget{PrintTarget::Kind::PdfFolder, "out/pdf"}},
                                         {"printer:HP", PrintTarget{PrintTarget::Kind::Printer, "HP"}},
                                         {"pdf:", std::nullopt},
                                         {"printer:", std::nullopt},
                                         {"HP", std::nullopt},
                                         {"", std::nullopt}}) {
    EXPECT_EQ(parsePrintTarget(c.text), c.target) << c.text;
  }
  EXPECT_EQ(parsePrintTarget("PDF:out")->text(), "pdf:out");
  EXPECT_EQ((PrintTarget{PrintTarget::Kind::Printer, "HP"}).text(), "printer:HP");
}

}  // namespace
}  // namespace tallowin::host
