#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/Error.h"
#include "host/FileDialog.h"
#include "host/Printer.h"
#include "host/Sound.h"
#include "host/Speech.h"

namespace tallowin::host {
namespace {

TEST(Error, CarriesItsNumberAndTheStandardText) {
  struct Case {
    int number;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{{kRefused, "应用程序定义或对象定义的错误"},
                                         {kObjectRequired, "要求对象"},
                                         {kSubscriptOutOfRange, "下标越界"},
                                         {kTypeMismatch, "类型不匹配"},
                                         {kOverflow, "溢出"},
                                         {kDivisionByZero, "除数为零"},
                                         {kInvalidCall, "无效的过程调用或参数"},
                                         {kObjectNotSet, "对象变量或 With 块变量未设置"},
                                         {kNotSupported, "对象不支持该属性或方法"},
                                         {12345, "错误 12345"}}) {
    const Error error(c.number);
    EXPECT_EQ(error.number(), c.number);
    EXPECT_STREQ(error.what(), c.text);
  }
  const Error own(kRefused, "不能修改受保护的单元格");
  EXPECT_EQ(own.number(), 1004);
  EXPECT_STREQ(own.what(), "不能修改受保护的单元格");
}

TEST(FileDialog, ScriptedAnswersInOrderThenCancels) {
  ScriptedFileDialog scripted({std::string("/data/class.xls"), std::nullopt});
  FileDialog& dialog = scripted;
  EXPECT_EQ(dialog.openFile("导入成绩", "Excel 文件 (*.xls), *.xls"), "/data/class.xls");
  EXPECT_EQ(dialog.openFile("导入名单", "*.xls"), std::nullopt);
  EXPECT_EQ(dialog.openFile("再来", "*.xls"), std::nullopt);
  ASSERT_EQ(scripted.requests().size(), 3U);
  EXPECT_EQ(scripted.requests()[0].title, "导入成绩");
  EXPECT_EQ(scripted.requests()[0].filter, "Excel 文件 (*.xls), *.xls");
  EXPECT_EQ(scripted.requests()[0].answer, "/data/class.xls");
  EXPECT_FALSE(scripted.requests()[1].defaulted);
  EXPECT_TRUE(scripted.requests()[2].defaulted);
}

TEST(FileDialog, ARelativeScriptedPathComesBackInFull) {
  ScriptedFileDialog scripted({std::string("sub/../class.xls")});
  FileDialog& dialog = scripted;
  const std::optional<std::string> path = dialog.openFile("导入", "*.xls");
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, (std::filesystem::current_path() / "class.xls").string());
}

TEST(FileDialog, AnEmptyScriptedPathIsAWrongScript) {
  ScriptedFileDialog scripted({std::string()});
  FileDialog& dialog = scripted;
  EXPECT_THROW(dialog.openFile("导入", "*.xls"), std::invalid_argument);
}

TEST(FileDialog, TheNullDialogCancels) {
  NullFileDialog null;
  FileDialog& dialog = null;
  EXPECT_EQ(dialog.openFile("导入", "*.xls"), std::nullopt);
}

TEST(Sound, RecordsPlaysAndMissingFiles) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "tallowin_sound_test";
  std::filesystem::create_directories(folder);
  const std::string ding = (folder / "ding.wav").string();
  const std::string dong = (folder / "dong.wav").string();
  const std::string missing = (folder / "missing.wav").string();
  std::ofstream(ding) << "RIFF";
  std::ofstream(dong) << "RIFF";

  RecordingSound recorder;
  Sound& sound = recorder;
  sound.play(ding);
  sound.play(dong);  // replaces ding
  EXPECT_EQ(recorder.current(), dong);
  sound.play(missing);  // silent, and dong plays on
  EXPECT_EQ(recorder.current(), dong);
  sound.play(folder.string());  // a folder is no sound file either
  sound.stop();
  EXPECT_EQ(recorder.current(), std::nullopt);
  std::filesystem::remove_all(folder);

  using E = RecordingSound::Event;
  const std::vector<E> expected{{E::Kind::Play, ding, false},
                                {E::Kind::Play, dong, false},
                                {E::Kind::Play, missing, true},
                                {E::Kind::Play, folder.string(), true},
                                {E::Kind::Stop, "", false}};
  EXPECT_EQ(recorder.events(), expected);
}

TEST(Speech, RecordsTheTextsSpoken) {
  RecordingSpeech recorder;
  Speech& speech = recorder;
  speech.Speak("张三");
  speech.Speak("李四");
  EXPECT_EQ(recorder.spoken(), (std::vector<std::string>{"张三", "李四"}));
  NullSpeech silence;
  silence.Speak("王五");
}

TEST(Printer, RecordsJobsAndRefusesBadOnes) {
  RecordingPrinter recorder;
  Printer& printer = recorder;
  const PrintJob job{"成绩单", 2, false, "A4 横向"};
  printer.print(job);
  EXPECT_EQ(recorder.jobs(), std::vector<PrintJob>{job});

  NullPrinter null;
  for (const PrintJob& bad : {PrintJob{"", 1, true, ""}, PrintJob{"成绩单", 0, true, ""},
                              PrintJob{"成绩单", -1, true, ""}, PrintJob{"成绩单", kMaxCopies + 1, true, ""}}) {
    for (Printer* target : {static_cast<Printer*>(&recorder), static_cast<Printer*>(&null)}) {
      try {
        target->print(bad);
        ADD_FAILURE() << bad.sheetName << " " << bad.copies;
      } catch (const Error& error) {
        EXPECT_EQ(error.number(), kRefused);
      }
    }
  }
  EXPECT_EQ(recorder.jobs().size(), 1U);
  EXPECT_NO_THROW(null.print(PrintJob{"成绩单", kMaxCopies, true, ""}));
}

}  // namespace
}  // namespace tallowin::host
