#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/Error.h"
#include "host/PromptBox.h"
#include "host/Prompts.h"

namespace tallowin::host {
namespace {

TEST(PromptBox, FlagsGiveButtonsDefaultAndIcon) {
  struct Case {
    int flags;
    std::vector<int> buttons;
    int defaultButton;
    int icon;
  };
  for (const Case& c : std::vector<Case>{
           {0, {vbOK}, vbOK, 0},
           {vbOKCancel, {vbOK, vbCancel}, vbOK, 0},
           {vbAbortRetryIgnore, {vbAbort, vbRetry, vbIgnore}, vbAbort, 0},
           {3, {vbYes, vbNo, vbCancel}, vbYes, 0},
           {4, {vbYes, vbNo}, vbYes, 0},
           {vbRetryCancel, {vbRetry, vbCancel}, vbRetry, 0},
           {48, {vbOK}, vbOK, vbExclamation},
           {64, {vbOK}, vbOK, vbInformation},
           {vbYesNo + vbQuestion, {vbYes, vbNo}, vbYes, vbQuestion},
           {vbOKOnly + vbCritical, {vbOK}, vbOK, vbCritical},
           // 305 = OK/Cancel, exclamation, the second button by default.
           {305, {vbOK, vbCancel}, vbCancel, vbExclamation},
           {vbYesNoCancel + vbDefaultButton2, {vbYes, vbNo, vbCancel}, vbNo, 0},
           {vbYesNoCancel + vbDefaultButton3, {vbYes, vbNo, vbCancel}, vbCancel, 0},
           {vbAbortRetryIgnore + vbDefaultButton3, {vbAbort, vbRetry, vbIgnore}, vbIgnore, 0},
           // A default button the box does not have falls back to the first.
           {vbYesNo + vbDefaultButton3, {vbYes, vbNo}, vbYes, 0},
           {vbOKOnly + vbDefaultButton2, {vbOK}, vbOK, 0},
       }) {
    const BoxShape shape = msgBoxShape(c.flags, std::nullopt);
    EXPECT_EQ(shape.kind, BoxKind::MsgBox) << c.flags;
    EXPECT_EQ(shape.buttons, c.buttons) << c.flags;
    EXPECT_EQ(shape.defaultButton, c.defaultButton) << c.flags;
    EXPECT_EQ(shape.icon, c.icon) << c.flags;
  }
}

TEST(PromptBox, ClosingAnswersCancelOnlyWhereThereIsACancelButton) {
  struct Case {
    int flags;
    std::optional<int> closeAnswer;
  };
  for (const Case& c : std::vector<Case>{{vbOKOnly, vbOK},
                                         {vbOKCancel, vbCancel},
                                         {vbAbortRetryIgnore, std::nullopt},
                                         {vbYesNoCancel, vbCancel},
                                         {vbYesNo, std::nullopt},
                                         {vbRetryCancel, vbCancel},
                                         {305, vbCancel},
                                         {vbYesNo + vbQuestion, std::nullopt}}) {
    EXPECT_EQ(msgBoxShape(c.flags, std::nullopt).closeAnswer, c.closeAnswer) << c.flags;
  }
}

TEST(PromptBox, ABoxWithoutATitleOfItsOwnShowsTheProductName) {
  EXPECT_EQ(msgBoxShape(0, std::nullopt).title, "Tallowin");
  // An empty title is no title of its own, as in the spreadsheet's MsgBox.
  EXPECT_EQ(msgBoxShape(0, std::string()).title, "Tallowin");
  EXPECT_EQ(msgBoxShape(0, std::string("成绩分析")).title, "成绩分析");
  EXPECT_EQ(msgBoxShape(0, std::string(" ")).title, " ");
  EXPECT_EQ(inputBoxShape("").title, "Tallowin");
  EXPECT_EQ(inputBoxShape("输入姓名").title, "输入姓名");
}

TEST(PromptBox, AnInputBoxHasOkByDefaultAndClosesAsCancel) {
  const BoxShape shape = inputBoxShape("");
  EXPECT_EQ(shape.kind, BoxKind::InputBox);
  EXPECT_EQ(shape.buttons, (std::vector<int>{vbOK, vbCancel}));
  EXPECT_EQ(shape.defaultButton, vbOK);
  EXPECT_EQ(shape.closeAnswer, vbCancel);
}

TEST(PromptBox, RefusesFlagsThatAreNotAButtonSetIconAndDefault) {
  for (int flags : {6, 7, 15, 80, 128, 768, 1024, 4096, 16384, -1}) {
    try {
      msgBoxShape(flags, std::nullopt);
      ADD_FAILURE() << flags << " was taken";
    } catch (const Error& error) {
      EXPECT_EQ(error.number(), kInvalidCall) << flags;
      EXPECT_NE(std::string(error.what()).find(std::to_string(flags)), std::string::npos) << error.what();
    }
  }
}

TEST(PromptBox, ReadsAnswerWords) {
  struct Case {
    const char* word;
    std::optional<int> result;  // 0: the close button
  };
  for (const Case& c : std::vector<Case>{
           {"ok", vbOK},          {"OK", vbOK},       {" 确定 ", vbOK},    {"1", vbOK},         {"cancel", vbCancel},
           {"取消", vbCancel},    {"2", vbCancel},    {"yes", vbYes},      {"Yes", vbYes},      {"是", vbYes},
           {"y", vbYes},          {"6", vbYes},       {"no", vbNo},        {"否", vbNo},        {"N", vbNo},
           {"7", vbNo},           {"retry", vbRetry}, {"重试", vbRetry},   {"close", 0},        {"Esc", 0},
           {"关闭", 0},           {"", std::nullopt}, {"8", std::nullopt}, {"0", std::nullopt}, {"yess", std::nullopt},
           {"是的", std::nullopt}}) {
    const std::optional<ButtonChoice> choice = parseButtonWord(c.word);
    ASSERT_EQ(choice.has_value(), c.result.has_value()) << c.word;
    if (choice) {
      EXPECT_EQ(choice->result, *c.result) << c.word;
    }
  }
}

TEST(PromptBox, ButtonNamesAreTheSystemsChineseLabels) {
  struct Case {
    int result;
    const char* word;
    const char* label;
    const char* key;
  };
  for (const Case& c : std::vector<Case>{{vbOK, "ok", "确定", "1"},
                                         {vbCancel, "cancel", "取消", "2"},
                                         {vbAbort, "abort", "中止", "A"},
                                         {vbRetry, "retry", "重试", "R"},
                                         {vbIgnore, "ignore", "忽略", "I"},
                                         {vbYes, "yes", "是", "Y"},
                                         {vbNo, "no", "否", "N"}}) {
    EXPECT_EQ(buttonWord(c.result), c.word);
    EXPECT_EQ(buttonLabel(c.result), c.label);
    EXPECT_EQ(buttonKey(c.result), c.key);
  }
}

TEST(PromptBox, DescribesTheAnswersABoxTakes) {
  EXPECT_EQ(describeAllowedAnswers(msgBoxShape(vbYesNo, std::nullopt)), "是（yes/6）、否（no/7）");
  EXPECT_EQ(describeAllowedAnswers(msgBoxShape(vbOKCancel, std::nullopt)),
            "确定（ok/1）、取消（cancel/2）、关闭（close，等于“取消”）");
}

}  // namespace
}  // namespace tallowin::host
