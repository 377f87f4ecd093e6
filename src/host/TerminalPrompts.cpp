#include "host/TerminalPrompts.h"

#include <istream>
#include <ostream>
#include <string_view>

#include <fmt/format.h>

#include "host/Error.h"
#include "host/PromptBox.h"

namespace tallowin::host {
namespace {

// A longer answer line is cut here; no box takes more.
constexpr std::size_t kMaxLineBytes = 64 * 1024;

std::string_view iconName(int icon) {
  switch (icon) {
    case vbCritical: return "（错误）";
    case vbQuestion: return "（询问）";
    case vbExclamation: return "（警告）";
    case vbInformation: return "（信息）";
    default: return "";
  }
}

// The prompt with every line break (CR LF, CR or LF, as the add-in writes
// them) as the terminal's LF, ending in one.
std::string terminalLines(std::string_view text) {
  std::string lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      lines += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      lines += text[i];
    }
  }
  if (lines.empty() || lines.back() != '\n') lines += '\n';
  return lines;
}

std::string buttonLine(const BoxShape& shape) {
  std::string line;
  for (int result : shape.buttons) {
    if (!line.empty()) line += "  ";
    line += fmt::format("[{}] {}", buttonKey(result), buttonLabel(result));
  }
  line += fmt::format("  （回车 = {}", buttonLabel(shape.defaultButton));
  if (shape.closeAnswer) line += "，close = 关闭";
  line += "）";
  return line;
}

// Drops a code point cut off at the end of `text`.
void dropCutCodePoint(std::string& text) {
  std::size_t start = text.size();
  while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) --start;
  if (start == 0) return;
  const auto lead = static_cast<unsigned char>(text[start - 1]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (text.size() - (start - 1) < length) text.resize(start - 1);
}

}  // namespace

std::optional<std::string> TerminalPrompts::readLine() {
  std::string line;
  bool readAny = false;
  bool cut = false;
  for (auto c = in_.get(); c != std::istream::traits_type::eof(); c = in_.get()) {
    readAny = true;
    if (c == '\n') break;
    if (line.size() < kMaxLineBytes) {
      line += static_cast<char>(c);
    } else {
      cut = true;
    }
  }
  if (!readAny) return std::nullopt;
  if (cut) dropCutCodePoint(line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void TerminalPrompts::showTitleAndPrompt(const std::string& title, int icon, const std::string& prompt) {
  out_ << "【" << title << "】" << iconName(icon) << '\n' << terminalLines(prompt);
}

int TerminalPrompts::MsgBox(const std::string& prompt, int flags, const std::optional<std::string>& title) {
  const BoxShape shape = msgBoxShape(flags, title);
  showTitleAndPrompt(shape.title, shape.icon, prompt);
  out_ << buttonLine(shape) << '\n';
  for (;;) {
    out_ << "> " << std::flush;
    const std::optional<std::string> line = readLine();
    if (!line) {
      out_ << '\n';
      if (shape.closeAnswer) return *shape.closeAnswer;
      throw Error(kRefused, fmt::format("输入已结束，但消息框“{}”不能关闭，必须选一个按钮：{}", prompt,
                                        describeAllowedAnswers(shape)));
    }
    if (line->empty()) return shape.defaultButton;
    const std::optional<ButtonChoice> choice = parseButtonWord(*line);
    if (choice && choice->isClose()) {
      if (shape.closeAnswer) return *shape.closeAnswer;
      out_ << "这个框不能关闭，请选一个按钮：" << buttonLine(shape) << '\n';
    } else if (choice && shape.hasButton(choice->result)) {
      return choice->result;
    } else {
      out_ << "没有“" << *line << "”这个按钮，请选：" << buttonLine(shape) << '\n';
    }
  }
}

std::string TerminalPrompts::InputBox(const std::string& prompt, const std::string& title,
                                      const std::string& defaultText) {
  const BoxShape shape = inputBoxShape(title);
  showTitleAndPrompt(shape.title, shape.icon, prompt);
  if (!defaultText.empty()) out_ << "框里已有：" << defaultText << '\n';
  out_ << "输入后回车确定；直接回车保留框里的文字；输入结束（Ctrl-D）即取消\n> " << std::flush;
  const std::optional<std::string> line = readLine();
  if (!line) {
    out_ << '\n';
    return {};
  }
  return line->empty() ? defaultText : *line;
}

}  // namespace tallowin::host
