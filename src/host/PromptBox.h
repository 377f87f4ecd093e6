#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallowin::host {

// The title a box shows when it has none of its own.
inline constexpr std::string_view kProductName = "Tallowin";

enum class BoxKind { MsgBox, InputBox };

// What a box looks like and which answers it can give, worked out once from
// its flags and title for every Prompts implementation.
struct BoxShape {
  BoxKind kind = BoxKind::MsgBox;
  std::vector<int> buttons;        // VbMsgBoxResult values, in the order shown
  int defaultButton = 0;           // the button Enter presses
  int icon = 0;                    // 0, or vbCritical, vbQuestion, vbExclamation, vbInformation
  std::string title;               // the title shown
  std::optional<int> closeAnswer;  // what closing the box answers; none when it cannot be closed

  bool hasButton(int result) const;
};

// The shape of MsgBox(prompt, flags, title). Raises host::Error (kInvalidCall)
// for flags that are not a button set plus an icon plus vbDefaultButton1..3.
// A default button beyond the box's buttons falls back to the first, as the
// system's message box does.
BoxShape msgBoxShape(int flags, const std::optional<std::string>& title);
// The shape of InputBox(prompt, title, …): OK (default) and Cancel.
BoxShape inputBoxShape(const std::string& title);

// The title shown for a box's own title: the product name when it has none or
// an empty one.
std::string shownTitle(const std::optional<std::string>& title);

// Names of a button: the word scripts and transcripts use ("yes"), the label
// on the button ("是") and the key a terminal shows for it ("Y").
std::string_view buttonWord(int result);
std::string_view buttonLabel(int result);
std::string_view buttonKey(int result);

// A button, or the close button, chosen by a word.
struct ButtonChoice {
  int result = 0;  // a VbMsgBoxResult; 0 for the close button
  bool isClose() const { return result == 0; }
};

// Reads an answer word (ASCII letters in any case, spaces around ignored):
// the English word, the Chinese label, the button's number (1-7) or its
// terminal key; "close", "esc" or "关闭" for the close button. Nothing for any
// other text.
std::optional<ButtonChoice> parseButtonWord(std::string_view word);

// The answers a box accepts, for messages: "是（yes/6）、否（no/7）"; an
// input box takes any text as well.
std::string describeAllowedAnswers(const BoxShape& shape);

}  // namespace tallowin::host
