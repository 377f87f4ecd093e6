#pragma once

// The class workbook with its macros installed, on a host whose sound,
// speech and forms record what they are asked to do; a class list of a few
// students typed in and the first test current.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "frame/Layout.h"
#include "host/Host.h"
#include "support/class_workbook.h"
#include "workbook/Macros.h"

namespace tallowin::entrytest {

inline host::Settings withSoundFolder(const std::string& folder) {
  host::Settings settings;
  settings.readText("SoundFolder = " + folder, "test");
  return settings;
}

// Made before the workbook's host, which is given them.
struct EntryRecorders {
  std::shared_ptr<host::RecordingSound> sound = std::make_shared<host::RecordingSound>();
  std::shared_ptr<host::RecordingSpeech> speech = std::make_shared<host::RecordingSpeech>();
  std::shared_ptr<host::RecordingForms> forms = std::make_shared<host::RecordingForms>();
};

class QuickClassWorkbook : public EntryRecorders, public testing::ClassWorkbook {
 public:
  explicit QuickClassWorkbook(std::initializer_list<std::string_view> names = {"张三", "李四", "王五"},
                              const std::string& soundFolder = "声音")
      : testing::ClassWorkbook(withSoundFolder(soundFolder),
                               host::Services{.sound = sound, .speech = speech, .forms = forms}) {
    workbook::installMacros(book);
    typeClassList(names);
  }

  host::Variant mark(int row, int k = 1) { return raw().Cells(row, layout::scoreCol(k)).Value(); }
};

}  // namespace tallowin::entrytest
