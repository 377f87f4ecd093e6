#pragma once

// The class workbook for the score commands' tests: the prepared workbook
// with a class header, on a host whose prompts answer from a script and
// watch every box: which cell was selected and whether the screen was
// updating while it showed.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frame/Layout.h"
#include "host/Host.h"
#include "host/ScriptedPrompts.h"
#include "support/class_workbook.h"

namespace tallowin::scores::fixture {

using testing::blank;
using testing::Mark;
using testing::mark;
using testing::note;
using TestRow = testing::ClassTest;

// A box as it was seen: what it said and the state of the host under it.
struct SeenBox {
  std::string prompt;
  std::string title;
  int flags = 0;
  std::string sheet;  // the active sheet
  std::string cell;   // its active cell, "C5"
  bool screenUpdating = true;
};

// Answers from a script and notes, for each box, the selection and the
// screen updating of the running host.
class WatchingPrompts : public host::Prompts {
 public:
  explicit WatchingPrompts(std::shared_ptr<host::ScriptedPrompts> answers) : answers_(std::move(answers)) {}

  int MsgBox(const std::string& prompt, int flags, const std::optional<std::string>& title) override {
    SeenBox box = look();
    const int answer = answers_->MsgBox(prompt, flags, title);
    box.prompt = prompt;
    box.title = answers_->transcript().back().title;
    box.flags = flags;
    seen.push_back(std::move(box));
    return answer;
  }
  std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) override {
    SeenBox box = look();
    box.prompt = prompt;
    box.title = title;
    seen.push_back(std::move(box));
    return answers_->InputBox(prompt, title, defaultText);
  }

  std::vector<SeenBox> seen;

 private:
  static SeenBox look() {
    SeenBox box;
    host::Application& app = host::attach();
    box.screenUpdating = app.ScreenUpdating();
    if (app.hasActiveWorkbook()) {
      box.sheet = app.ActiveSheet().Name();
      box.cell = app.ActiveCell().Address(false, false);
    }
    return box;
  }

  std::shared_ptr<host::ScriptedPrompts> answers_;
};

// Made before the workbook's host, which is given the watching prompts.
struct WatchedPrompts {
  std::shared_ptr<host::ScriptedPrompts> script = std::make_shared<host::ScriptedPrompts>();
  std::shared_ptr<WatchingPrompts> watch = std::make_shared<WatchingPrompts>(script);
};

class ScoreWorkbook : public WatchedPrompts, public testing::ClassWorkbook {
 public:
  explicit ScoreWorkbook(host::Settings hostSettings = host::Settings())
      : testing::ClassWorkbook(std::move(hostSettings), host::Services{.prompts = watch}, script) {
    header("初一(3)班", "数学", "2024学年第一学期", "城南中学");
  }

  // Settings B2 as a number, no longer counting the names: a workbook whose
  // count and class list disagree.
  void setStudentCount(int count) {
    withSettingsUnprotected([&] { settings().Range(layout::kStudentCount).Value(count); });
  }
};

}  // namespace tallowin::scores::fixture
