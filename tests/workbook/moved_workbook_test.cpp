// A class workbook made on one host and carried, as its .xlsx file, to a
// host of another version: it opens, adapts at its start and works there.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "files/xlsx/Xlsx.h"
#include "support/class_workbook.h"
#include "support/host_settings.h"
#include "workbook/Macros.h"

namespace tallowin::workbooktest {
namespace {

using testing::ClassWorkbook;

using host::Variant;

// The file of a prepared workbook in use for one test, made on the host of
// `version`: the class, the first test and two students.
std::string workbookMadeOn(std::string_view version) {
  ClassWorkbook w(host::hostOfVersion(version));
  for (auto [cell, text] : {std::pair{engine::CellPos{5, 4}, "初二(3)班"},
                            {{5, 6}, "语文"},
                            {{11, 2}, "期中"},
                            {{11, 3}, "150"},
                            {{11, 4}, "100"}})
    w.user.typeIn(w.settings(), cell, text);
  w.typeClassList({"张三", "李四"});
  return files::writeXlsx(w.book);
}

// The same file opened on the host of `version`, its macros installed and
// its start-up run, as when the teacher opens it there.
class OpenedOn {
 public:
  OpenedOn(std::string_view version, const std::string& file)
      : app(host::hostOfVersion(version), host::Services{.prompts = prompts}) {
    files::readXlsx(file, book, "班级.xlsx");
    book.Saved(true);
    workbook::installMacros(book);
    workbook::runOpeningMacro(book);
  }

  host::Worksheet& sheet(std::string_view name) { return book.Worksheets(name); }
  void click(std::string_view caption) {
    app.CommandBars().ActiveMenuBar().Controls()("Tallowin(&B)").Controls()(caption).Execute();
  }
  bool anyRuntimeError() const {
    for (const host::PromptRecord& box : prompts->transcript())
      if (box.flags == host::vbCritical) return true;
    return false;
  }

  std::shared_ptr<host::ScriptedPrompts> prompts = std::make_shared<host::ScriptedPrompts>();
  host::Application app;
  host::RunningApplication running{app};
  host::Workbook& book = app.Workbooks().Add("班级.xlsx");
  host::UserActions user{app};
};

// Adding a test inserts a column into the protected statistics sheet, which
// the newer host's protection allows and the 2000 host's does not; the 2000
// host's commands lift the protection around it instead.
TEST(MovedWorkbook, ConfirmsANewTestOnTheHostItWasCarriedTo) {
  for (auto [from, to] : {std::pair{"9.0", "11.0"}, {"11.0", "9.0"}}) {
    SCOPED_TRACE(std::string(from) + " to " + to);
    OpenedOn w(to, workbookMadeOn(from));
    host::Worksheet& settings = w.sheet("设置");

    w.click("增加考试");
    for (auto [col, text] : {std::pair{2, "期末"}, {3, "120"}, {4, "100"}}) w.user.typeIn(settings, {12, col}, text);
    settings.Control("btnAddTestOK").userClick();

    EXPECT_FALSE(w.anyRuntimeError());
    EXPECT_EQ(settings.Range("D2").Value(), Variant(2.0));
    EXPECT_FALSE(settings.Control("btnAddTestOK").Visible());
    EXPECT_TRUE(settings.ProtectContents());
    EXPECT_EQ(w.sheet("整体统计").Range("D2").Value(), Variant("期末"));
    EXPECT_TRUE(w.sheet("整体统计").ProtectContents());
    EXPECT_EQ(w.sheet("整体统计").protection().allowInsertingColumns, std::string(to) != "9.0");
  }
}

}  // namespace
}  // namespace tallowin::workbooktest
