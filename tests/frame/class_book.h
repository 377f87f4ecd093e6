#pragma once

// A small class workbook for the frame's commands: the eight sheets of the
// layout, the Settings sheet protected with the sheet password, and the
// workbook as the one that holds the macros, on a host of a given version.
#include <memory>
#include <string>
#include <string_view>

#include "frame/Layout.h"
#include "host/Host.h"
#include "host/ScriptedPrompts.h"
#include "support/host_settings.h"

namespace tallowin::frametest {

class ClassBook {
 public:
  explicit ClassBook(std::string_view hostVersion = "11.0", std::shared_ptr<host::WorkbookFiles> files = nullptr)
      : app(host::hostOfVersion(hostVersion), host::Services{.prompts = prompts, .files = std::move(files)}) {
    for (std::string_view name : layout::kSheets) book.addSheet(name);
    book.Worksheets(layout::kSettings).Protect({.Password = sheetPassword(), .DrawingObjects = true});
    app.setThisWorkbook(&book);
  }

  std::string sheetPassword() const { return app.settings().sheetPassword().reveal(); }
  host::Worksheet& sheet(std::string_view name) { return book.Worksheets(name); }

  std::shared_ptr<host::ScriptedPrompts> prompts = std::make_shared<host::ScriptedPrompts>();
  host::Application app;
  host::RunningApplication running{app};
  host::Workbook& book = app.Workbooks().Add("班级.xlsx");
};

}  // namespace tallowin::frametest
