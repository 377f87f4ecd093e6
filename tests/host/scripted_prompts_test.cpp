#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "host/Error.h"
#include "host/ScriptedPrompts.h"

namespace tallowin::host {
namespace {

using A = ScriptedAnswer;

TEST(ScriptedPrompts, MessageBoxesTakeTheButtonsTheyHave) {
  struct Case {
    int flags;
    ScriptedAnswer answer;
    int result;
  };
  for (const Case& c : std::vector<Case>{
           {vbYesNo, A::pressing(vbYes), vbYes},
           {vbYesNo, A::word("否"), vbNo},
           {vbYesNo, A::word("7"), vbNo},
           {vbYesNoCancel, A::word("cancel"), vbCancel},
           {vbYesNoCancel, A::word("close"), vbCancel},
           {vbYesNoCancel, A::closing(), vbCancel},
           {305, A::word("确定"), vbOK},
           {305, A::word("close"), vbCancel},
           {vbOKOnly, A::word("ok"), vbOK},
           // An OK-only box closed answers OK.
           {vbOKOnly, A::closing(), vbOK},
           {vbInformation, A::word("1"), vbOK},
           {vbRetryCancel, A::word("retry"), vbRetry},
           {vbAbortRetryIgnore, A::word("忽略"), vbIgnore},
       }) {
    ScriptedPrompts prompts({c.answer});
    Prompts& boxes = prompts;
    EXPECT_EQ(boxes.MsgBox("继续？", c.flags), c.result) << c.flags << " " << c.answer.text;
    EXPECT_EQ(prompts.answersLeft(), 0U);
  }
}

TEST(ScriptedPrompts, RefusesAnswersTheBoxCannotGive) {
  struct Case {
    int flags;
    ScriptedAnswer answer;
  };
  for (const Case& c : std::vector<Case>{
           {vbYesNo, A::word("cancel")},
           {vbYesNo, A::word("close")},  // a Yes/No box cannot be closed
           {vbYesNo, A::closing()},
           {vbAbortRetryIgnore, A::closing()},
           {vbOKOnly, A::pressing(vbYes)},
           {vbOKOnly, A::word("6")},
           {vbOKOnly, A::word("cancel")},
           {vbOKCancel, A::word("yes")},
           {vbYesNo, A::word("maybe")},
           {vbYesNo, A::typing("是")},  // a typed text answers input boxes only
           {vbYesNo, A::pressing(0)},
       }) {
    ScriptedPrompts prompts({c.answer});
    Prompts& boxes = prompts;
    try {
      boxes.MsgBox("要删除这次考试吗？", c.flags);
      ADD_FAILURE() << "taken: " << c.flags << " " << c.answer.text;
    } catch (const std::invalid_argument& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("要删除这次考试吗？"), std::string::npos) << message;
      EXPECT_NE(message.find("只能回答"), std::string::npos) << message;
    }
    EXPECT_TRUE(prompts.transcript().empty());
  }
}

TEST(ScriptedPrompts, TheRefusalNamesTheAllowedAnswers) {
  ScriptedPrompts prompts({A::word("取消")});
  Prompts& boxes = prompts;
  try {
    boxes.MsgBox("保存吗？", vbYesNo + vbQuestion);
    FAIL();
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "脚本的答案“取消”不能回答消息框“保存吗？”：它只能回答 是（yes/6）、否（no/7）");
  }
}

TEST(ScriptedPrompts, WhenTheScriptRunsOutMessageBoxesAnswerTheirDefaultButton) {
  struct Case {
    int flags;
    int result;
  };
  for (const Case& c : std::vector<Case>{{0, vbOK},
                                         {vbYesNo, vbYes},
                                         {vbYesNoCancel, vbYes},
                                         {vbYesNoCancel + vbDefaultButton2, vbNo},
                                         {vbYesNoCancel + vbDefaultButton3, vbCancel},
                                         {305, vbCancel},
                                         {vbYesNo + vbDefaultButton3, vbYes}}) {
    ScriptedPrompts prompts;
    Prompts& boxes = prompts;
    EXPECT_EQ(boxes.MsgBox("继续？", c.flags), c.result) << c.flags;
    ASSERT_EQ(prompts.transcript().size(), 1U);
    EXPECT_TRUE(prompts.transcript()[0].defaulted);
  }
}

TEST(ScriptedPrompts, InputBoxesReturnTheFieldOnOkAndEmptyOnCancel) {
  struct Case {
    ScriptedAnswer answer;
    std::string text;
  };
  for (const Case& c : std::vector<Case>{
           {A::typing("张三"), "张三"},
           {A::typing(""), ""},
           {A::typing("cancel"), "cancel"},  // typed text is never a button
           {A::word("李四"), "李四"},
           {A::word("3"), "3"},  // numbers are what a teacher types
           {A::word("6"), "6"},
           {A::word("是"), "是"},
           {A::word("y"), "y"},
           {A::word("ok"), "期中"},  // OK with the field as it is: the default text
           {A::word("确定"), "期中"},
           {A::pressing(vbOK), "期中"},
           {A::word("cancel"), ""},
           {A::word("取消"), ""},
           {A::word("close"), ""},
           {A::pressing(vbCancel), ""},
           {A::closing(), ""},
       }) {
    ScriptedPrompts prompts({c.answer});
    Prompts& boxes = prompts;
    EXPECT_EQ(boxes.InputBox("考试名称", "", "期中"), c.text) << c.answer.text;
  }
}

TEST(ScriptedPrompts, InputBoxesRefuseButtonsTheyDoNotHave) {
  ScriptedPrompts prompts({A::pressing(vbYes)});
  Prompts& boxes = prompts;
  try {
    boxes.InputBox("考试名称");
    FAIL();
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(),
                 "脚本的答案“按钮 6”不能回答输入框“考试名称”：它只能回答 "
                 "输入的文字，或 确定（ok）、取消（cancel）、关闭（close，等于“取消”）");
  }
}

TEST(ScriptedPrompts, WhenTheScriptRunsOutInputBoxesCancel) {
  ScriptedPrompts prompts;
  Prompts& boxes = prompts;
  EXPECT_EQ(boxes.InputBox("考试名称", "", "期中"), "");
  ASSERT_EQ(prompts.transcript().size(), 1U);
  EXPECT_TRUE(prompts.transcript()[0].defaulted);
  EXPECT_EQ(prompts.transcript()[0].answer, "");
}

TEST(ScriptedPrompts, TranscriptRecordsEveryBox) {
  ScriptedPrompts prompts({A::word("no"), A::typing("王五")});
  Prompts& boxes = prompts;
  boxes.MsgBox("第一行\n第二行", vbYesNo + vbQuestion, std::string("删除"));
  boxes.InputBox("姓名", "新学生", "某某");
  boxes.MsgBox("完成", vbInformation);
  const std::vector<PromptRecord> expected{
      {BoxKind::MsgBox, "第一行\n第二行", "删除", 36, "", "no", false},
      {BoxKind::InputBox, "姓名", "新学生", 0, "某某", "王五", false},
      {BoxKind::MsgBox, "完成", "Tallowin", 64, "", "ok", true},
  };
  EXPECT_EQ(prompts.transcript(), expected);
}

TEST(ScriptedPrompts, AnswersAddedLaterAreTakenInOrder) {
  ScriptedPrompts prompts;
  prompts.add(A::word("yes"));
  prompts.add(A::word("no"));
  Prompts& boxes = prompts;
  EXPECT_EQ(boxes.MsgBox("一", vbYesNo), vbYes);
  EXPECT_EQ(boxes.MsgBox("二", vbYesNo), vbNo);
  EXPECT_EQ(prompts.answersLeft(), 0U);
}

TEST(ScriptedPrompts, BadFlagsAreTheHostsError) {
  ScriptedPrompts prompts({A::word("ok")});
  Prompts& boxes = prompts;
  try {
    boxes.MsgBox("x", 7);
    FAIL();
  } catch (const Error& error) {
    EXPECT_EQ(error.number(), kInvalidCall);
  }
  EXPECT_EQ(prompts.answersLeft(), 1U);  // the answer stays for the next box
}

}  // namespace
}  // namespace tallowin::host
