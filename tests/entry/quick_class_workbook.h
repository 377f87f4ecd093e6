#pragma once

// The prepared class workbook with its macros installed, on a host whose
// sound, speech and forms record what they are asked to do; a class list of
// a few students typed in and the first test current.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "frame/Layout.h"
#include "host/Host.h"
#include "host/ScriptedPrompts.h"
#include "host/UserActions.h"
#include "support/class_list.h"
#include "workbook/ClassWorkbook.h"
#include "workbook/Macros.h"

namespace tallowin::entrytest {

inline host::Settings withSoundFolder(const std::string& folder) {
  host::Settings settings;
  settings.readText("SoundFolder = " + folder, "test");
  return settings;
}

class QuickClassWorkbook {
 public:
  explicit QuickClassWorkbook(std::initializer_list<std::string_view> names = {"张三", "李四", "王五"},
                              const std::string& soundFolder = "声音")
      : app(withSoundFolder(soundFolder),
            host::Services{.prompts = prompts, .sound = sound, .speech = speech, .forms = forms}) {
    workbook::buildClassWorkbook(book);
    workbook::installMacros(book);
    host::typeClassList(user, raw(), names);
  }

  host::Worksheet& settings() { return book.Worksheets(layout::kSettings); }
  host::Worksheet& raw() { return book.Worksheets(layout::kRawScore); }
  host::Variant mark(int row, int k = 1) { return raw().Cells(row, layout::scoreCol(k)).Value(); }

  std::shared_ptr<host::ScriptedPrompts> prompts = std::make_shared<host::ScriptedPrompts>();
  std::shared_ptr<host::RecordingSound> sound = std::make_shared<host::RecordingSound>();
  std::shared_ptr<host::RecordingSpeech> speech = std::make_shared<host::RecordingSpeech>();
  std::shared_ptr<host::RecordingForms> forms = std::make_shared<host::RecordingForms>();
  host::Application app;
  host::RunningApplication running{app};
  host::Workbook& book = app.Workbooks().Add("班级.xlsx");
  host::UserActions user{app};
};

}  // namespace tallowin::entrytest
