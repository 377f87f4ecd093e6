#include "cli/MenuEntry.h"

#include <vector>

#include "cli/Arguments.h"
#include "frame/MenuTable.h"
#include "host/CommandBars.h"

namespace tallowin::cli {

std::string captionAsNamed(std::string_view caption) {
  for (std::string_view dots : {std::string_view("..."), std::string_view("…")})
    if (caption.ends_with(dots)) caption.remove_suffix(dots.size());
  std::string out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;  // the key letter stays, its marker goes
    out += caption[i];
  }
  return out;
}

std::string menuMacroFor(host::Application& app, std::string_view caption) {
  const std::string wanted = captionAsNamed(caption);
  host::CommandBarControl root = app.CommandBars()(1).Controls()(std::string(frame::kMenuCaption));
  std::vector<std::string> found;  // the OnActions of the entries with that caption
  std::vector<std::string> path;   // the captions of the pop-ups above the entry being walked
  std::string where;
  for (const host::MenuEntry& entry : root.Controls().tree()) {
    path.resize(static_cast<std::size_t>(entry.depth));
    const std::string shown = captionAsNamed(entry.caption);
    if (entry.type == host::msoControlPopup) {
      path.push_back(shown);
      continue;
    }
    if (shown != wanted || entry.onAction.empty()) continue;
    found.push_back(entry.onAction);
    std::string place;
    for (const std::string& popup : path) place += popup + " > ";
    where += (where.empty() ? "" : "、") + ("“" + place + shown + "”（" + entry.onAction + "）");
  }
  if (found.size() > 1) throw UsageError("菜单中有几个“" + wanted + "”：" + where + "；请给出宏名");
  return found.empty() ? std::string() : found.front();
}

}  // namespace tallowin::cli
