// The voice keyboard's form model on the prepared workbook, with recording
// sound, speech and forms: keys typed one by one as the front end forwards
// them, marks checked in the Raw Score sheet.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "entry/clsQuickInput.h"
#include "entry/frmSpeakNum.h"
#include "frame/SheetProtection.h"
#include "quick_class_workbook.h"
#include "support/host_errors.h"

namespace tallowin::entrytest {
namespace {

namespace fs = std::filesystem;
using host::Variant;

// A sound folder holding the sixteen key sounds (their content does not
// matter to a recording player).
class SoundFolder {
 public:
  SoundFolder() : path_(fs::temp_directory_path() / ("tallowin-voice-" + std::to_string(getpid()))) {
    fs::create_directories(path_);
    for (const char* name :
         {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "point", "plus", "minus", "multiply", "divide", "enter"})
      std::ofstream(path_ / (std::string(name) + ".wav")) << "RIFF";
  }
  ~SoundFolder() { fs::remove_all(path_); }
  std::string file(std::string_view name) const { return (path_ / name).string(); }
  std::string text() const { return path_.string(); }

 private:
  fs::path path_;
};

class VoiceKeyboard : public ::testing::Test {
 protected:
  explicit VoiceKeyboard(std::initializer_list<std::string_view> names = {"张三", "李四", "王五"})
      : w(names, sounds.text()) {}

  entry::frmSpeakNum& open() {
    entry::clsQuickInput().SpeakNum();
    auto* form = dynamic_cast<entry::frmSpeakNum*>(w.app.forms().find(entry::frmSpeakNum::kName));
    if (!form) throw std::logic_error("frmSpeakNum is not loaded");
    return *form;
  }
  // "\r" is Enter.
  static void type(entry::frmSpeakNum& form, std::string_view keys) {
    for (char key : keys) form.typeKey(key);
  }
  std::vector<std::string> played() const {
    std::vector<std::string> paths;
    for (const auto& event : w.sound->events()) paths.push_back(event.path);
    return paths;
  }

  SoundFolder sounds;
  QuickClassWorkbook w;
};

TEST_F(VoiceKeyboard, OpensModelessAtTheFirstStudentOfTheCurrentTest) {
  w.settings().Select();
  entry::frmSpeakNum& form = open();
  EXPECT_EQ(w.forms->events(), std::vector<std::string>{"show frmSpeakNum"});
  EXPECT_TRUE(w.raw().isActive());
  EXPECT_FALSE(w.app.ScreenUpdating());
  EXPECT_EQ(form.Caption, "语音键盘输入");
  EXPECT_EQ(form.CurRow, 3);
  EXPECT_EQ(form.MarkCol, 3);
  EXPECT_EQ(form.txtName.Text, "张三");
  EXPECT_TRUE(form.txtName.Locked);
  EXPECT_EQ(form.txtMark.Text, "");
  EXPECT_FALSE(form.chk2Digit.Value);
  EXPECT_TRUE(form.chkReadNum.Value);
  EXPECT_FALSE(form.chkReadName.Value);
  EXPECT_EQ(form.lblNote.ForeColor, 0x808000);  // red 0, green 128, blue 128
  EXPECT_FALSE(form.lblStatus.Visible);
}

TEST_F(VoiceKeyboard, EightFiveEnterReadsEachKeyAndWritesTheMark) {
  entry::frmSpeakNum& form = open();
  type(form, "85\r");
  EXPECT_EQ(played(), (std::vector<std::string>{sounds.file("8.wav"), sounds.file("5.wav"), sounds.file("enter.wav")}));
  EXPECT_FALSE(w.sound->events()[0].missing);
  EXPECT_EQ(w.mark(3), Variant(85.0));
  EXPECT_EQ(form.txtMark.Text, "");
  EXPECT_EQ(form.txtName.Text, "李四");
  EXPECT_EQ(form.CurRow, 4);
}

// Hide-as-you-enter: each mark the dialog writes hides its student's row,
// as a typed one does, so the next student's row comes up.
TEST_F(VoiceKeyboard, InHideModeEachMarkHidesItsStudentsRow) {
  entry::clsQuickInput().HideStu();
  entry::frmSpeakNum& form = open();
  type(form, "85\r");
  EXPECT_TRUE(w.raw().Rows(3).Hidden());
  EXPECT_FALSE(w.raw().Rows(4).Hidden());
  type(form, "\r");  // an empty box writes 0, a mark too
  EXPECT_TRUE(w.raw().Rows(4).Hidden());
  EXPECT_FALSE(w.raw().Rows(5).Hidden());
  EXPECT_EQ(form.txtName.Text, "王五");
  EXPECT_EQ(w.mark(4), Variant(0.0));
  EXPECT_TRUE(w.prompts->transcript().empty());
}

TEST_F(VoiceKeyboard, EveryKeyOfTheTableHasItsSound) {
  entry::frmSpeakNum& form = open();
  form.chk2Digit.Value = false;
  type(form, "0123456789.+-*/");
  std::vector<std::string> expected;
  for (const char* name :
       {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "point", "plus", "minus", "multiply", "divide"})
    expected.push_back(sounds.file(std::string(name) + ".wav"));
  EXPECT_EQ(played(), expected);
  for (const auto& event : w.sound->events()) EXPECT_FALSE(event.missing) << event.path;
}

struct TwoDigitCase {
  const char* keys;
  std::vector<Variant> marks;  // rows 3, 4, 5
  const char* boxAfter;
};

// Keys as a test's name shows them: Enter as "\\r".
std::string visibleKeys(std::string_view keys) {
  std::string shown;
  for (char key : keys) shown += key == '\r' ? std::string("\\r") : std::string(1, key);
  return shown;
}

void PrintTo(const TwoDigitCase& c, std::ostream* out) { *out << "keys " << visibleKeys(c.keys); }

class TwoDigitMode : public VoiceKeyboard, public ::testing::WithParamInterface<TwoDigitCase> {};

TEST_P(TwoDigitMode, TakesTheMarkAtItsSecondCharacter) {
  const TwoDigitCase& c = GetParam();
  entry::frmSpeakNum& form = open();
  form.chk2Digit.Value = true;
  type(form, c.keys);
  EXPECT_EQ((std::vector<Variant>{w.mark(3), w.mark(4), w.mark(5)}), c.marks);
  EXPECT_EQ(form.txtMark.Text, c.boxAfter);
}

INSTANTIATE_TEST_SUITE_P(VoiceKeyboard, TwoDigitMode,
                         ::testing::Values(TwoDigitCase{"85", {Variant(85.0), Variant(), Variant()}, ""},
                                           TwoDigitCase{"8\r", {Variant(8.0), Variant(), Variant()}, ""},
                                           // 100 cannot be typed: 10 goes in and the last 0 starts the next student
                                           TwoDigitCase{"100", {Variant(10.0), Variant(), Variant()}, "0"},
                                           // an Enter after two digits gives the next student 0
                                           TwoDigitCase{"85\r", {Variant(85.0), Variant(0.0), Variant()}, ""},
                                           TwoDigitCase{"857060", {Variant(85.0), Variant(70.0), Variant(60.0)}, ""}));

struct TextCase {
  const char* keys;
  Variant mark;
};

void PrintTo(const TextCase& c, std::ostream* out) { *out << "keys " << visibleKeys(c.keys); }

class MarkText : public VoiceKeyboard, public ::testing::WithParamInterface<TextCase> {};

// The mark is the number at the start of the text.
TEST_P(MarkText, IsTheNumberTheTextStartsWith) {
  entry::frmSpeakNum& form = open();
  type(form, GetParam().keys);
  EXPECT_EQ(w.mark(3), GetParam().mark);
  EXPECT_EQ(form.txtName.Text, "李四");
}

INSTANTIATE_TEST_SUITE_P(VoiceKeyboard, MarkText,
                         ::testing::Values(TextCase{"\r", Variant(0.0)}, TextCase{"8a\r", Variant(8.0)},
                                           TextCase{" 92.5\r", Variant(92.5)}, TextCase{"abc\r", Variant(0.0)},
                                           TextCase{"7 5\r", Variant(75.0)}));

TEST_F(VoiceKeyboard, ALetterPlaysNothingAndReachesTheBox) {
  entry::frmSpeakNum& form = open();
  type(form, "8a");
  EXPECT_EQ(played(), std::vector<std::string>{sounds.file("8.wav")});
  EXPECT_EQ(form.txtMark.Text, "8a");
}

TEST_F(VoiceKeyboard, WithKeySoundsOffNothingPlaysAndEnterStillCommits) {
  entry::frmSpeakNum& form = open();
  form.chkReadNum.Value = false;
  type(form, "85\r");
  EXPECT_TRUE(w.sound->events().empty());
  EXPECT_EQ(w.mark(3), Variant(85.0));
}

TEST_F(VoiceKeyboard, BackspaceTakesBackTheLastCharacter) {
  entry::frmSpeakNum& form = open();
  type(form, "86");
  form.eraseKey();
  type(form, "5\r");
  EXPECT_EQ(w.mark(3), Variant(85.0));
}

TEST_F(VoiceKeyboard, AMissingSoundFileIsNoError) {
  fs::remove(sounds.file("8.wav"));
  entry::frmSpeakNum& form = open();
  type(form, "8\r");
  ASSERT_EQ(w.sound->events().size(), 2u);
  EXPECT_TRUE(w.sound->events()[0].missing);
  EXPECT_EQ(w.mark(3), Variant(8.0));
}

class NameReading : public VoiceKeyboard {
 protected:
  NameReading() : VoiceKeyboard({"张三", "李四"}) {}
};

TEST_F(NameReading, SpeaksEachNameAsItComesUpButNeverAnEmptyOne) {
  entry::frmSpeakNum& form = open();
  form.chkReadName.Value = true;
  type(form, "90\r");
  EXPECT_EQ(w.speech->spoken(), std::vector<std::string>{"李四"});
  type(form, "80\r");  // after the last student the name is empty
  EXPECT_EQ(form.txtName.Text, "");
  EXPECT_EQ(w.speech->spoken(), std::vector<std::string>{"李四"});
}

TEST_F(NameReading, AfterTheLastStudentNothingIsWrittenAndTheDialogSaysSo) {
  entry::frmSpeakNum& form = open();
  type(form, "90\r80\r70\r");
  EXPECT_EQ(w.mark(3), Variant(90.0));
  EXPECT_EQ(w.mark(4), Variant(80.0));
  EXPECT_EQ(w.mark(5), Variant());  // below the class list
  EXPECT_EQ(form.CurRow, 5);
  EXPECT_EQ(form.txtMark.Text, "");
  EXPECT_TRUE(form.lblStatus.Visible);
  EXPECT_EQ(form.lblStatus.Caption, "全班学生的成绩都已录入。");
}

// Rows without a name inside the class list belong to nobody: the keyboard
// passes over them, so the students below a gap get their marks, and the
// class ends after its last name.
class GapsInTheList : public VoiceKeyboard {
 protected:
  GapsInTheList() : VoiceKeyboard({"", "张三", "", "", "李四"}) {}
};

TEST_F(GapsInTheList, TheKeyboardPassesOverRowsWithoutAName) {
  entry::frmSpeakNum& form = open();
  EXPECT_EQ(form.CurRow, 4);
  EXPECT_EQ(form.txtName.Text, "张三");
  type(form, "90\r");
  EXPECT_EQ(form.CurRow, 7);
  EXPECT_EQ(form.txtName.Text, "李四");
  type(form, "80\r70\r");
  EXPECT_EQ(form.CurRow, 8);
  EXPECT_EQ(form.lblStatus.Caption, "全班学生的成绩都已录入。");
  for (int row : {3, 5, 6, 8}) EXPECT_EQ(w.mark(row), Variant()) << row;
  EXPECT_EQ(w.mark(4), Variant(90.0));
  EXPECT_EQ(w.mark(7), Variant(80.0));
}

TEST_F(VoiceKeyboard, ASecondOpeningKeepsTheCurrentStudentAndClosingStartsAfresh) {
  entry::frmSpeakNum& form = open();
  type(form, "85\r");
  entry::frmSpeakNum& again = open();
  EXPECT_EQ(&again, &form);
  EXPECT_EQ(again.CurRow, 4);
  EXPECT_EQ(again.txtName.Text, "李四");

  again.btnClose_Click();
  EXPECT_EQ(w.app.forms().find(entry::frmSpeakNum::kName), nullptr);
  EXPECT_TRUE(w.app.ScreenUpdating());
  entry::frmSpeakNum& fresh = open();
  EXPECT_EQ(fresh.CurRow, 3);
  EXPECT_EQ(fresh.txtName.Text, "张三");
  EXPECT_EQ(w.forms->events(), (std::vector<std::string>{"show frmSpeakNum", "show frmSpeakNum", "unload frmSpeakNum",
                                                         "show frmSpeakNum"}));
}

TEST_F(VoiceKeyboard, ClosingByTheWindowFrameUnloads) {
  entry::frmSpeakNum& form = open();
  w.app.forms().closeByFrame(form);
  EXPECT_EQ(w.app.forms().find(entry::frmSpeakNum::kName), nullptr);
}

TEST_F(VoiceKeyboard, ItsColumnIsTheTestCurrentWhenItOpened) {
  layout::unprotectSettings(w.book);
  w.settings().Range(layout::kCurrentTest).Value(2);
  layout::protectSettings(w.book);
  entry::frmSpeakNum& form = open();
  type(form, "77\r");
  EXPECT_EQ(w.mark(3, 2), Variant(77.0));
  EXPECT_EQ(w.mark(3, 1), Variant());
}

TEST_F(VoiceKeyboard, WithoutACurrentTestTheNamesAreNeverOverwritten) {
  layout::unprotectSettings(w.book);
  w.settings().Range(layout::kCurrentTest).Value(std::string());
  layout::protectSettings(w.book);
  entry::frmSpeakNum& form = open();
  type(form, "85\r");
  EXPECT_EQ(w.raw().Range("B3").Value(), Variant("张三"));
  EXPECT_EQ(form.CurRow, 3);
  EXPECT_EQ(form.lblStatus.Caption, "没有当前考试，成绩没有写入：请先在“设置”工作表中确定考试。");
}

// A dialog whose set-up fails does not load: the error reaches the menu's
// macro, and the next opening sets up afresh.
TEST_F(VoiceKeyboard, ADialogThatCannotBeSetUpDoesNotStayLoaded) {
  layout::unprotectSettings(w.book);
  w.settings().Range(layout::kCurrentTest).Value("第二次");
  EXPECT_EQ(host::errorNumber([] { entry::clsQuickInput().SpeakNum(); }), 13);
  EXPECT_EQ(w.app.forms().find(entry::frmSpeakNum::kName), nullptr);
  w.settings().Range(layout::kCurrentTest).Value(1);
  EXPECT_EQ(open().MarkCol, 3);
}

TEST_F(VoiceKeyboard, AMarkThatCannotBeWrittenStaysInTheBox) {
  entry::frmSpeakNum& form = open();
  w.raw().Protect();
  type(form, "85\r");
  EXPECT_EQ(w.mark(3), Variant());
  EXPECT_EQ(form.txtMark.Text, "85");
  EXPECT_EQ(form.CurRow, 3);
  EXPECT_EQ(form.txtName.Text, "张三");
  EXPECT_EQ(form.lblStatus.Caption, "这个成绩没有写入“试卷分”工作表，请检查工作表后再按回车。");

  w.raw().Unprotect();
  type(form, "\r");  // once the sheet can be written, Enter again takes it
  EXPECT_EQ(w.mark(3), Variant(85.0));
  EXPECT_FALSE(form.lblStatus.Visible);
}

TEST_F(VoiceKeyboard, AMarkNeverGoesToAnotherStudentWhenTheListChanged) {
  entry::frmSpeakNum& form = open();
  w.raw().Rows(3).Delete();  // 张三 deleted while the dialog shows him
  type(form, "85\r");
  EXPECT_EQ(w.raw().Range("B3").Value(), Variant("李四"));
  EXPECT_EQ(w.mark(3), Variant());
  EXPECT_EQ(form.txtMark.Text, "85");
  EXPECT_EQ(form.lblStatus.Caption, "学生名单已经改动，这个成绩没有写入：请关闭语音键盘后重新打开。");
}

TEST_F(VoiceKeyboard, MarksGoToTheWorkbookItWasOpenedOn) {
  entry::frmSpeakNum& form = open();
  host::Workbook& other = w.app.Workbooks().Add("其他.xlsx");
  other.addSheet("试卷分");
  w.app.setActiveWorkbook(&other);
  type(form, "85\r");
  EXPECT_EQ(w.mark(3), Variant(85.0));
  EXPECT_EQ(other.Worksheets("试卷分").Range("C3").Value(), Variant());
}

}  // namespace
}  // namespace tallowin::entrytest
