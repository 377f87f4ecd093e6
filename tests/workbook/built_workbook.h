#pragma once

// The prepared class workbook, built on a host of a given version with
// scripted prompts, the host attached as the running one.
#include <memory>
#include <string>
#include <string_view>

#include "frame/Layout.h"
#include "host/Host.h"
#include "host/ScriptedPrompts.h"
#include "host/UserActions.h"
#include "support/class_list.h"
#include "support/host_settings.h"
#include "workbook/ClassWorkbook.h"

namespace tallowin::workbooktest {

class BuiltWorkbook {
 public:
  explicit BuiltWorkbook(std::string_view hostVersion = "11.0")
      : app(host::hostOfVersion(hostVersion), host::Services{.prompts = prompts}) {
    workbook::buildClassWorkbook(book);
  }

  std::string sheetPassword() const { return app.settings().sheetPassword().reveal(); }
  std::string chartPassword() const { return app.settings().chartPassword().reveal(); }
  host::Worksheet& sheet(std::string_view name) { return book.Worksheets(name); }
  host::Worksheet& settings() { return sheet(layout::kSettings); }
  host::Worksheet& raw() { return sheet(layout::kRawScore); }

  // The class list typed into the Raw Score sheet, numbers from 1.
  void typeNames(std::initializer_list<std::string_view> names) { host::typeClassList(user, raw(), names); }

  std::shared_ptr<host::ScriptedPrompts> prompts = std::make_shared<host::ScriptedPrompts>();
  host::Application app;
  host::RunningApplication running{app};
  host::Workbook& book = app.Workbooks().Add("班级.xlsx");
  host::UserActions user{app};
};

}  // namespace tallowin::workbooktest
