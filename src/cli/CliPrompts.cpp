#include "cli/CliPrompts.h"

#include <ostream>

#include "host/JsonText.h"
#include "host/TerminalPrompts.h"

namespace tallowin::cli {
namespace {

void showBox(std::ostream& out, const std::string& title, const std::string& prompt, const std::string& buttons) {
  out << "【" << title << "】\n" << prompt << "\n" << buttons << "\n";
}

std::string buttonLine(const host::BoxShape& shape) {
  std::string line;
  for (int button : shape.buttons) {
    if (!line.empty()) line += "  ";
    line += "[" + std::string(host::buttonKey(button)) + "] " + std::string(host::buttonLabel(button));
  }
  return line;
}

}  // namespace

std::string BoxRecord::json() const {
  std::string line = "{\"kind\":";
  if (kind == host::BoxKind::MsgBox) {
    line += "\"msgbox\",\"prompt\":" + host::jsonString(prompt) + ",\"title\":" + host::jsonString(title) +
            ",\"flags\":" + std::to_string(flags) + ",\"answer\":" + std::to_string(result);
  } else {
    line += "\"inputbox\",\"prompt\":" + host::jsonString(prompt) + ",\"title\":" + host::jsonString(title) +
            ",\"default\":" + host::jsonString(defaultText) + ",\"answer\":" + host::jsonString(answer);
  }
  return line + "}";
}

CliPrompts::CliPrompts(std::vector<std::string> answers, std::ostream& out, std::istream& in, bool interactive)
    : answers_(answers.begin(), answers.end()),
      out_(out),
      interactive_(interactive),
      terminal_(std::make_unique<host::TerminalPrompts>(out, in)) {}

CliPrompts::~CliPrompts() = default;

int CliPrompts::MsgBox(const std::string& prompt, int flags, const std::optional<std::string>& title) {
  const host::BoxShape shape = host::msgBoxShape(flags, title);
  BoxRecord record{host::BoxKind::MsgBox, prompt, shape.title, flags, {}, 0, {}};
  if (shape.buttons.size() == 1 && shape.buttons.front() == host::vbOK) {
    showBox(out_, shape.title, prompt, buttonLine(shape) + " → 确定");
    record.result = host::vbOK;
  } else if (!answers_.empty()) {
    const std::string word = answers_.front();
    answers_.pop_front();
    const auto choice = host::parseButtonWord(word);
    std::optional<int> result;
    if (choice && choice->isClose()) result = shape.closeAnswer;
    if (choice && !choice->isClose() && shape.hasButton(choice->result)) result = choice->result;
    if (!result)
      throw BadAnswer("回答“" + word + "”不适用于提示框“" + prompt + "”，可用的回答：" +
                      host::describeAllowedAnswers(shape));
    showBox(out_, shape.title, prompt, buttonLine(shape) + " → " + std::string(host::buttonLabel(*result)));
    record.result = *result;
  } else if (interactive_) {
    record.result = terminal_->MsgBox(prompt, flags, title);
  } else {
    showBox(out_, shape.title, prompt, buttonLine(shape));
    throw UnansweredPrompt("提示框“" + prompt + "”没有得到回答（请用 --answer 给出回答）");
  }
  transcript_.push_back(std::move(record));
  return transcript_.back().result;
}

std::string CliPrompts::InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) {
  const host::BoxShape shape = host::inputBoxShape(title);
  BoxRecord record{host::BoxKind::InputBox, prompt, shape.title, 0, defaultText, 0, {}};
  if (!answers_.empty()) {
    record.answer = answers_.front();
    answers_.pop_front();
    showBox(out_, shape.title, prompt, "输入：" + record.answer);
  } else if (interactive_) {
    record.answer = terminal_->InputBox(prompt, title, defaultText);
  } else {
    showBox(out_, shape.title, prompt, "输入：");
    throw UnansweredPrompt("输入框“" + prompt + "”没有得到回答（请用 --answer 给出回答）");
  }
  transcript_.push_back(std::move(record));
  return transcript_.back().answer;
}

}  // namespace tallowin::cli
