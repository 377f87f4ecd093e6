#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/Error.h"
#include "host/TerminalPrompts.h"

namespace tallowin::host {
namespace {

struct Terminal {
  explicit Terminal(const std::string& typed) : in(typed), prompts(out, in) {}
  std::ostringstream out;
  std::istringstream in;
  TerminalPrompts prompts;
  Prompts& boxes() { return prompts; }
};

TEST(TerminalPrompts, ShowsTitlePromptAndButtons) {
  Terminal terminal("\n");
  terminal.boxes().MsgBox("成绩已保存。\r\n请检查。", vbOKCancel + vbExclamation, std::string("保存"));
  EXPECT_EQ(terminal.out.str(),
            "【保存】（警告）\n"
            "成绩已保存。\n"
            "请检查。\n"
            "[1] 确定  [2] 取消  （回车 = 确定，close = 关闭）\n"
            "> ");
}

TEST(TerminalPrompts, AYesNoBoxShowsLetterKeysAndTheProductName) {
  Terminal terminal("y\n");
  EXPECT_EQ(terminal.boxes().MsgBox("删除吗？", vbYesNo + vbQuestion), vbYes);
  EXPECT_EQ(terminal.out.str(),
            "【Tallowin】（询问）\n"
            "删除吗？\n"
            "[Y] 是  [N] 否  （回车 = 是）\n"
            "> ");
}

TEST(TerminalPrompts, ReadsAnswers) {
  struct Case {
    int flags;
    std::string typed;
    int result;
  };
  for (const Case& c : std::vector<Case>{
           {vbYesNo, "n\n", vbNo},
           {vbYesNo, "否\n", vbNo},
           {vbYesNo, "YES\n", vbYes},
           {vbYesNo, "7\r\n", vbNo},  // a line from a Windows terminal
           {vbYesNo, "\n", vbYes},    // Enter presses the default button
           {305, "\n", vbCancel},
           {305, "1\n", vbOK},
           {vbOKCancel, "2", vbCancel},  // the last line without its line break
           {vbYesNoCancel, "esc\n", vbCancel},
           {vbOKOnly, "close\n", vbOK},
           {vbOKOnly, "", vbOK},  // the end of the input closes the box
           {vbOKCancel, "", vbCancel},
           {vbYesNoCancel, "", vbCancel},
           {vbRetryCancel, "", vbCancel},
           {vbAbortRetryIgnore, "r\n", vbRetry},
       }) {
    Terminal terminal(c.typed);
    EXPECT_EQ(terminal.boxes().MsgBox("问题", c.flags), c.result) << c.flags << " " << c.typed;
  }
}

TEST(TerminalPrompts, AsksAgainAfterABadAnswer) {
  Terminal terminal("maybe\ncancel\nN\n");
  EXPECT_EQ(terminal.boxes().MsgBox("继续？", vbYesNo), vbNo);
  const std::string shown = terminal.out.str();
  EXPECT_NE(shown.find("没有“maybe”这个按钮，请选：[Y] 是  [N] 否"), std::string::npos) << shown;
  EXPECT_NE(shown.find("没有“cancel”这个按钮"), std::string::npos) << shown;
}

TEST(TerminalPrompts, AYesNoBoxCannotBeClosed) {
  Terminal terminal("close\ny\n");
  EXPECT_EQ(terminal.boxes().MsgBox("继续？", vbYesNo), vbYes);
  EXPECT_NE(terminal.out.str().find("这个框不能关闭"), std::string::npos) << terminal.out.str();
}

TEST(TerminalPrompts, TheEndOfTheInputIsAnErrorForABoxThatCannotBeClosed) {
  for (int flags : std::vector<int>{vbYesNo, vbYesNo + vbQuestion, vbAbortRetryIgnore}) {
    Terminal terminal("maybe\n");
    try {
      terminal.boxes().MsgBox("保存吗？", flags);
      ADD_FAILURE() << flags;
    } catch (const Error& error) {
      EXPECT_EQ(error.number(), kRefused);
      EXPECT_NE(std::string(error.what()).find("保存吗？"), std::string::npos) << error.what();
    }
  }
}

TEST(TerminalPrompts, InputBoxReturnsTheLineTyped) {
  struct Case {
    std::string typed;
    std::string defaultText;
    std::string text;
  };
  for (const Case& c : std::vector<Case>{
           {"张三\n", "", "张三"},
           {" 张 三 \n", "", " 张 三 "},  // the field keeps its spaces
           {"李四\r\n", "", "李四"},
           {"王五", "", "王五"},
           {"\n", "期中", "期中"},  // Enter accepts the field as it is
           {"\n", "", ""},
           {"期末\n", "期中", "期末"},
           {"", "期中", ""},  // the end of the input cancels
       }) {
    Terminal terminal(c.typed);
    EXPECT_EQ(terminal.boxes().InputBox("考试名称", "", c.defaultText), c.text) << c.typed;
  }
}

TEST(TerminalPrompts, InputBoxShowsItsDefaultText) {
  Terminal terminal("\n");
  terminal.boxes().InputBox("考试名称", "新考试", "期中");
  EXPECT_EQ(terminal.out.str(),
            "【新考试】\n"
            "考试名称\n"
            "框里已有：期中\n"
            "输入后回车确定；直接回车保留框里的文字；输入结束（Ctrl-D）即取消\n"
            "> ");
}

TEST(TerminalPrompts, AnOverlongLineIsCutAtACharacter) {
  // 30000 three-byte characters: longer than any box takes.
  std::string typed;
  for (int i = 0; i < 30000; ++i) typed += "中";
  Terminal terminal(typed + "\n下一行\n");
  const std::string text = terminal.boxes().InputBox("x");
  EXPECT_EQ(text.size() % 3, 0U);
  EXPECT_LT(text.size(), typed.size());
  EXPECT_EQ(text, typed.substr(0, text.size()));
  EXPECT_EQ(terminal.boxes().InputBox("y"), "下一行");
}

}  // namespace
}  // namespace tallowin::host
