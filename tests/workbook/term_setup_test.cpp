// A term's set-up from start to end on the prepared workbook, through the
// menu and the confirm button as the teacher does it: the settings and the
// class list filled, the tables completed with sorting by pinyin, two tests
// added and confirmed, one deleted, one student deleted, the workbook saved
// and reopened with nothing lost, and finally cleared.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "files/WorkbookFileService.h"
#include "support/class_workbook.h"
#include "support/host_settings.h"
#include "workbook/Macros.h"

namespace tallowin::workbooktest {
namespace {

using testing::ClassWorkbook;

using host::ScriptedAnswer;
using host::Variant;

class TermSetUp : public ::testing::Test {
 protected:
  std::shared_ptr<files::WorkbookFileService> files = std::make_shared<files::WorkbookFileService>();
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("tallowin-term-" + std::to_string(getpid()));

  void SetUp() override {
    std::filesystem::create_directories(folder);
    workbook::installMacros(w.book);
    workbook::runOpeningMacro(w.book);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  void click(std::string_view caption) {
    w.app.CommandBars().ActiveMenuBar().Controls()("Tallowin(&B)").Controls()(caption).Execute();
  }
  void typeTestRow(int row, const char* name, const char* full, const char* converted) {
    for (auto [col, text] : {std::pair{2, name}, {3, full}, {4, converted}})
      w.user.typeIn(w.settings(), {row, col}, text);
  }
  std::vector<std::string> prompts() const {
    std::vector<std::string> out;
    for (const host::PromptRecord& box : w.prompts->transcript()) out.push_back(box.prompt);
    return out;
  }

  ClassWorkbook w;
};

TEST_F(TermSetUp, FromANewWorkbookToAClearedOne) {
  host::Worksheet& settings = w.settings();
  for (auto [cell, text] : {std::pair{engine::CellPos{5, 4}, "初一（3）班"}, {{5, 6}, "数学"}})
    w.user.typeIn(settings, cell, text);
  typeTestRow(11, "第一次月考", "150", "100");
  w.typeClassList({"张三", "李四", "王五", "阿明", "陈红"});

  // Completing the tables, sorted by the pinyin of the names.
  w.prompts->add(ScriptedAnswer::pressing(host::vbYes));
  click("自动完成表格");
  const char* sorted[] = {"阿明", "陈红", "李四", "王五", "张三"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(w.raw().Cells(3 + i, 2).Value(), Variant(sorted[i]));
    EXPECT_EQ(w.sheet("学科名次").Cells(3 + i, 2).Value(), Variant(sorted[i]));
  }
  EXPECT_EQ(settings.Range("B2").Value(), Variant(5.0));

  // Two tests added and confirmed with the button.
  click("增加考试");
  typeTestRow(12, "期中", "120", "100");
  settings.Control("btnAddTestOK").userClick();
  click("增加考试");
  typeTestRow(13, "期末", "150", "100");
  settings.Control("btnAddTestOK").userClick();
  EXPECT_EQ(settings.Range("D2").Value(), Variant(3.0));
  EXPECT_EQ(w.raw().Range("E2").Value(), Variant("期末"));
  EXPECT_EQ(settings.Range("E12").Value(), Variant(0.8333));

  // The second test deleted: the third moves up and stays current.
  w.prompts->add(ScriptedAnswer::typing("2"));
  w.prompts->add(ScriptedAnswer::pressing(host::vbYes));
  click("删除某次考试");
  EXPECT_EQ(settings.Range("B12").Value(), Variant("期末"));
  EXPECT_EQ(settings.Range("A12").Value(), Variant(2.0));
  EXPECT_EQ(settings.Range("D2").Value(), Variant(2.0));
  EXPECT_EQ(w.raw().Range("D2").Value(), Variant("期末"));

  // A student deleted from every per-student sheet.
  w.prompts->add(ScriptedAnswer::typing("李四"));
  click("删除个别学生");
  EXPECT_EQ(w.raw().Range("B5").Value(), Variant("王五"));
  EXPECT_EQ(w.sheet("标准分").Range("B5").Value(), Variant("王五"));
  EXPECT_EQ(settings.Range("B2").Value(), Variant(4.0));

  // Saved and opened again: nothing is lost.
  const std::string path = (folder / "初一（3）班数学.xlsx").string();
  w.book.setPath(path);
  files->saveWorkbook(w.book, path);
  host::Workbook& reopened = w.app.Workbooks().Add("reopened");
  files->openWorkbook(path, reopened);
  for (std::string_view sheet : layout::kSheets) {
    host::Worksheet& before = w.book.Worksheets(sheet);
    host::Worksheet& after = reopened.Worksheets(sheet);
    EXPECT_EQ(after.UsedRange().Address(), before.UsedRange().Address()) << sheet;
    EXPECT_EQ(after.Range("A1:K30").Values(), before.Range("A1:K30").Values()) << sheet;
    EXPECT_EQ(after.protection().isProtected(), before.protection().isProtected()) << sheet;
  }
  EXPECT_TRUE(reopened.Worksheets("设置").protection().password.matches(w.sheetPassword()));
  EXPECT_EQ(reopened.Worksheets("设置").Shapes()("Drop Down 12").ListFillRange(), "$B$11:$B$12");
  EXPECT_EQ(reopened.Names().RefersToR1C1("学生"), w.book.Names().RefersToR1C1("学生"));

  // Cleared for the next term (the reopened copy closed first).
  reopened.Close(false);
  w.book.Activate();
  w.prompts->add(ScriptedAnswer::pressing(host::vbOK));
  click("软件初始化");
  EXPECT_EQ(w.raw().Range("B3").Value(), Variant());
  EXPECT_EQ(settings.Range("A11").Value(), Variant(1.0));
  EXPECT_EQ(settings.Range("B12").Value(), Variant());
  EXPECT_EQ(settings.Range("D2").Value(), Variant(1.0));
  EXPECT_EQ(prompts().back(),
            "所有数据都被清除了。填写好“设置”表和“试卷分”表后，就可以用“自动完成表格”功能填写其它各表。");
  for (const host::PromptRecord& box : w.prompts->transcript()) EXPECT_NE(box.flags, host::vbCritical) << box.prompt;
}

}  // namespace
}  // namespace tallowin::workbooktest
