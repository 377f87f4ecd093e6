#include "host/PromptBox.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "engine/TextUtil.h"
#include "host/Error.h"
#include "host/Prompts.h"

namespace tallowin::host {
namespace {

// The parts of a flags value.
constexpr int kButtonSetMask = 0x000F;
constexpr int kIconMask = 0x00F0;
constexpr int kDefaultButtonMask = 0x0F00;

struct ButtonNames {
  int result;
  std::string_view word;
  std::string_view label;
  std::string_view key;
};

// The Chinese labels and keys are those of the system's message box
// (是(Y), 否(N), 中止(A), 重试(R), 忽略(I)); OK and Cancel have no key
// letter there, so a terminal shows their numbers.
constexpr std::array<ButtonNames, 7> kButtons{{
    {vbOK, "ok", "确定", "1"},
    {vbCancel, "cancel", "取消", "2"},
    {vbAbort, "abort", "中止", "A"},
    {vbRetry, "retry", "重试", "R"},
    {vbIgnore, "ignore", "忽略", "I"},
    {vbYes, "yes", "是", "Y"},
    {vbNo, "no", "否", "N"},
}};

const ButtonNames* findButton(int result) {
  const auto found = std::find_if(kButtons.begin(), kButtons.end(), [&](const auto& b) { return b.result == result; });
  return found == kButtons.end() ? nullptr : &*found;
}

struct ButtonSet {
  int flags;
  std::vector<int> buttons;
  std::optional<int> closeAnswer;
};

// Each button set, its buttons in the order shown and what closing it answers.
const std::array<ButtonSet, 6>& buttonSets() {
  static const std::array<ButtonSet, 6> sets{{
      {vbOKOnly, {vbOK}, vbOK},
      {vbOKCancel, {vbOK, vbCancel}, vbCancel},
      {vbAbortRetryIgnore, {vbAbort, vbRetry, vbIgnore}, std::nullopt},
      {vbYesNoCancel, {vbYes, vbNo, vbCancel}, vbCancel},
      {vbYesNo, {vbYes, vbNo}, std::nullopt},
      {vbRetryCancel, {vbRetry, vbCancel}, vbCancel},
  }};
  return sets;
}

std::string_view trimAsciiSpaces(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

bool BoxShape::hasButton(int result) const {
  return std::find(buttons.begin(), buttons.end(), result) != buttons.end();
}

std::string shownTitle(const std::optional<std::string>& title) {
  if (!title || title->empty()) return std::string(kProductName);
  return *title;
}

BoxShape msgBoxShape(int flags, const std::optional<std::string>& title) {
  const int buttonFlags = flags & kButtonSetMask;
  const int icon = flags & kIconMask;
  const int defaultFlags = flags & kDefaultButtonMask;
  const bool knownIcon =
      icon == 0 || icon == vbCritical || icon == vbQuestion || icon == vbExclamation || icon == vbInformation;
  const bool knownDefault =
      defaultFlags == vbDefaultButton1 || defaultFlags == vbDefaultButton2 || defaultFlags == vbDefaultButton3;
  const bool noOtherBits = (flags & ~(kButtonSetMask | kIconMask | kDefaultButtonMask)) == 0;
  const auto& sets = buttonSets();
  const auto set = std::find_if(sets.begin(), sets.end(), [&](const ButtonSet& s) { return s.flags == buttonFlags; });
  if (set == sets.end() || !knownIcon || !knownDefault || !noOtherBits) {
    throw Error(kInvalidCall, fmt::format("消息框的样式值 {} 无效：应为一组按钮（0-5）加一个图标（16、32、48、64）"
                                          "加默认按钮（256、512）",
                                          flags));
  }

  BoxShape shape;
  shape.kind = BoxKind::MsgBox;
  shape.buttons = set->buttons;
  const auto defaultIndex = static_cast<std::size_t>(defaultFlags / vbDefaultButton2);
  shape.defaultButton = defaultIndex < shape.buttons.size() ? shape.buttons[defaultIndex] : shape.buttons.front();
  shape.icon = icon;
  shape.title = shownTitle(title);
  shape.closeAnswer = set->closeAnswer;
  return shape;
}

BoxShape inputBoxShape(const std::string& title) {
  BoxShape shape;
  shape.kind = BoxKind::InputBox;
  shape.buttons = {vbOK, vbCancel};
  shape.defaultButton = vbOK;
  shape.title = shownTitle(title);
  shape.closeAnswer = vbCancel;
  return shape;
}

std::string_view buttonWord(int result) {
  const ButtonNames* names = findButton(result);
  return names ? names->word : std::string_view("?");
}

std::string_view buttonLabel(int result) {
  const ButtonNames* names = findButton(result);
  return names ? names->label : std::string_view("?");
}

std::string_view buttonKey(int result) {
  const ButtonNames* names = findButton(result);
  return names ? names->key : std::string_view("?");
}

std::optional<ButtonChoice> parseButtonWord(std::string_view word) {
  const std::string_view trimmed = trimAsciiSpaces(word);
  if (trimmed.empty()) return std::nullopt;
  for (std::string_view close : {"close", "esc", "关闭"}) {
    if (engine::equalsIgnoreAsciiCase(trimmed, close)) return ButtonChoice{0};
  }
  for (const ButtonNames& b : kButtons) {
    const std::string number = std::to_string(b.result);
    if (engine::equalsIgnoreAsciiCase(trimmed, b.word) || trimmed == b.label ||
        engine::equalsIgnoreAsciiCase(trimmed, b.key) || trimmed == number) {
      return ButtonChoice{b.result};
    }
  }
  return std::nullopt;
}

std::string describeAllowedAnswers(const BoxShape& shape) {
  // An input box reads numbers as text typed, so its buttons go by word only.
  if (shape.kind == BoxKind::InputBox) return "输入的文字，或 确定（ok）、取消（cancel）、关闭（close，等于“取消”）";
  std::string text;
  for (int result : shape.buttons) {
    if (!text.empty()) text += "、";
    text += fmt::format("{}（{}/{}）", buttonLabel(result), buttonWord(result), result);
  }
  if (shape.closeAnswer) text += fmt::format("、关闭（close，等于“{}”）", buttonLabel(*shape.closeAnswer));
  return text;
}

}  // namespace tallowin::host
