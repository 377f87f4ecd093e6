#include "host/ScriptedPrompts.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/TextUtil.h"

namespace tallowin::host {
namespace {

std::string describeAnswer(const ScriptedAnswer& answer) {
  switch (answer.kind) {
    case ScriptedAnswer::Kind::Button: return fmt::format("“按钮 {}”", answer.button);
    case ScriptedAnswer::Kind::Close: return "“close”";
    case ScriptedAnswer::Kind::Text: return fmt::format("文字“{}”", answer.text);
    case ScriptedAnswer::Kind::Word: return fmt::format("“{}”", answer.text);
  }
  return {};
}

[[noreturn]] void refuse(const ScriptedAnswer& answer, std::string_view boxName, const std::string& prompt,
                         const BoxShape& shape) {
  throw std::invalid_argument(fmt::format("脚本的答案{}不能回答{}“{}”：它只能回答 {}", describeAnswer(answer), boxName,
                                          prompt, describeAllowedAnswers(shape)));
}

bool isAllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), engine::isAsciiDigit);
}

// The button a scripted answer presses on a message box.
int messageBoxResult(const ScriptedAnswer& answer, const std::string& prompt, const BoxShape& shape) {
  std::optional<ButtonChoice> choice;
  switch (answer.kind) {
    case ScriptedAnswer::Kind::Button: choice = ButtonChoice{answer.button}; break;
    case ScriptedAnswer::Kind::Close: choice = ButtonChoice{0}; break;
    case ScriptedAnswer::Kind::Word: choice = parseButtonWord(answer.text); break;
    case ScriptedAnswer::Kind::Text: break;
  }
  if (choice && choice->isClose() && shape.closeAnswer) return *shape.closeAnswer;
  if (choice && !choice->isClose() && shape.hasButton(choice->result)) return choice->result;
  refuse(answer, "消息框", prompt, shape);
}

// What a scripted answer makes an input box return.
std::string inputBoxText(const ScriptedAnswer& answer, const std::string& prompt, const std::string& defaultText,
                         const BoxShape& shape) {
  std::optional<ButtonChoice> choice;
  switch (answer.kind) {
    case ScriptedAnswer::Kind::Text: return answer.text;
    case ScriptedAnswer::Kind::Button: choice = ButtonChoice{answer.button}; break;
    case ScriptedAnswer::Kind::Close: choice = ButtonChoice{0}; break;
    case ScriptedAnswer::Kind::Word:
      // Numbers and the other buttons' words are what a teacher types.
      if (isAllDigits(answer.text)) return answer.text;
      choice = parseButtonWord(answer.text);
      if (!choice || (!choice->isClose() && !shape.hasButton(choice->result))) return answer.text;
      break;
  }
  if (choice->isClose() || choice->result == vbCancel) return {};
  if (choice->result == vbOK) return defaultText;
  refuse(answer, "输入框", prompt, shape);
}

}  // namespace

ScriptedPrompts::ScriptedPrompts(std::vector<ScriptedAnswer> answers) : answers_(answers.begin(), answers.end()) {}

std::optional<ScriptedAnswer> ScriptedPrompts::nextAnswer() {
  if (answers_.empty()) return std::nullopt;
  ScriptedAnswer answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

int ScriptedPrompts::MsgBox(const std::string& prompt, int flags, const std::optional<std::string>& title) {
  const BoxShape shape = msgBoxShape(flags, title);
  const std::optional<ScriptedAnswer> answer = nextAnswer();
  const int result = answer ? messageBoxResult(*answer, prompt, shape) : shape.defaultButton;
  transcript_.push_back({BoxKind::MsgBox, prompt, shape.title, flags, {}, std::string(buttonWord(result)), !answer});
  return result;
}

std::string ScriptedPrompts::InputBox(const std::string& prompt, const std::string& title,
                                      const std::string& defaultText) {
  const BoxShape shape = inputBoxShape(title);
  const std::optional<ScriptedAnswer> answer = nextAnswer();
  std::string text = answer ? inputBoxText(*answer, prompt, defaultText, shape) : std::string();
  transcript_.push_back({BoxKind::InputBox, prompt, shape.title, 0, defaultText, text, !answer});
  return text;
}

}  // namespace tallowin::host
