// The window around a grid in the window's tests: one sheet of its own
// workbook, actions run at once, entries typed through the host and
// remembered, controls that ran their macro counted.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "app/GridView.h"
#include "host/Host.h"
#include "host/ScriptedPrompts.h"
#include "host/UserActions.h"

namespace tallowin::apptest {

class TestGridHost : public app::GridHost {
 public:
  explicit TestGridHost(const std::string& sheetName) : sheet(book.addSheet(sheetName)) {}

  std::shared_ptr<host::ScriptedPrompts> prompts = std::make_shared<host::ScriptedPrompts>();
  host::Application application{host::Settings(), host::Services{.prompts = prompts}};
  host::RunningApplication running{application};
  host::Workbook& book = application.Workbooks().Add("班级.xlsx");
  host::Worksheet& sheet;
  std::vector<std::string> typed;
  int commands = 0;  // controls that ran their macro (the window clears its undo list then)

  host::Worksheet* activeSheet() override { return &sheet; }
  void perform(const std::function<void()>& action) override { action(); }
  bool typeEntry(host::Worksheet& into, engine::CellPos pos, const std::string& text) override {
    typed.push_back(text);
    return host::UserActions(application).typeIn(into, pos, text) == host::TypedResult::Stored;
  }
  void editingChanged(const QString&) override {}
  void commandRan() override { ++commands; }
};

}  // namespace tallowin::apptest
