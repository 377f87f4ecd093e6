// The score import on the prepared class workbook, from a file of each
// source format read by the real readers: .xlsx (written by our writer),
// .xls and .ods (saved by LibreOffice), .csv in GB18030.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "cli/tallowin_process.h"
#include "entry/frmImportData.h"
#include "files/WorkbookFileService.h"
#include "files/xlsx/Xlsx.h"
#include "frame/Layout.h"
#include "host/FileDialog.h"
#include "host/Host.h"
#include "host/ScriptedPrompts.h"
#include "host/UserActions.h"
#include "support/class_workbook.h"
#include "support/fixtures.h"
#include "workbook/Macros.h"

namespace tallowin::cli {
namespace {

namespace fs = std::filesystem;
using host::Variant;

std::string fixture(const char* name) { return tallowin::testing::readFixture("sources", name); }

// The closing message's sentences that name who kept the old mark.
const std::string kLooseNamed =
    "\n\n源工作表中下列学生的姓名多了空格或用了全角字符，与“试卷分”中的姓名不完全一致，成绩没有导入，"
    "请核对后手工输入：";
const std::string kMissingNamed =
    "\n\n源工作表中找不到下列学生，他们的成绩没有导入，仍是原来的内容，请核对后手工输入：";

// Marks as another teacher keeps them: a title row, a mark that is an
// absence note, a text that looks like a formula.
std::string xlsxSource() {
  host::Application other;
  host::Workbook& book = other.Workbooks().Add("成绩.xlsx");
  host::Worksheet& sheet = book.addSheet("成绩");
  sheet.Range("A1").StoreValue(Variant("姓名"));
  sheet.Range("B1").StoreValue(Variant("语文"));
  sheet.Range("A2").StoreValue(Variant("王五"));
  sheet.Range("B2").StoreValue(Variant("=1+1"));
  sheet.Range("A3").StoreValue(Variant("张三"));
  sheet.Range("B3").StoreValue(Variant(95.5));
  sheet.Range("A4").StoreValue(Variant("李四"));
  sheet.Range("B4").StoreValue(Variant("缺考"));
  return files::writeXlsx(book);
}

class ImportFormats : public ::testing::Test {
 protected:
  fs::path dir;
  std::shared_ptr<host::ScriptedFileDialog> chooser = std::make_shared<host::ScriptedFileDialog>();
  std::shared_ptr<files::WorkbookFileService> service = std::make_shared<files::WorkbookFileService>();
  std::unique_ptr<tallowin::testing::ClassWorkbook> w;
  host::Workbook* book = nullptr;
  host::Application* app = nullptr;

  void SetUp() override {
    dir = tallowin::clitest::freshTestFolder("import");
    w = std::make_unique<tallowin::testing::ClassWorkbook>(host::Settings(),
                                                           host::Services{.fileDialog = chooser, .files = service});
    book = &w->book;
    app = &w->app;
    w->user.typeIn(w->settings(), {layout::testRow(1), layout::kTestNameCol}, "期中");
    w->typeClassList({"张三", "李四", "王五", "赵六"});
    w->user.typeIn(raw(), {6, 3}, "60");  // 赵六's mark, in no source
  }
  void TearDown() override {
    w.reset();
    fs::remove_all(dir);
  }

  host::Worksheet& raw() { return book->Worksheets(layout::kRawScore); }
  std::vector<Variant> marks() {
    std::vector<Variant> out;
    for (int r = 3; r <= 6; ++r) out.push_back(raw().Cells(r, 3).Value());
    return out;
  }

  // The teacher's way through the dialog, from the menu to "关闭".
  // `asked`: the import gets as far as its question, answered Yes.
  void importFrom(const std::string& fileName, const std::string& bytes, const char* nameItem, const char* markItem,
                  bool asked = true) {
    std::ofstream(dir / fileName, std::ios::binary) << bytes;
    workbook::runMacro(*book, "btnImportData_Click");
    auto* form = dynamic_cast<entry::frmImportData*>(app->forms().find(entry::frmImportData::kName));
    ASSERT_NE(form, nullptr);
    chooser->add((dir / fileName).string());
    form->btnOpenFile_Click();
    ASSERT_NE(form->SourceBook, nullptr) << fileName;
    form->txtTitleRow.Text = "1";
    form->txtTitleRow_Change();
    for (auto [list, item] : {std::pair{&form->lstName, nameItem}, std::pair{&form->lstMark, markItem}}) {
      const auto found = std::find(list->List.begin(), list->List.end(), item);
      ASSERT_NE(found, list->List.end()) << item;
      list->ListIndex = static_cast<std::size_t>(found - list->List.begin());
    }
    if (asked) w->prompts->add(host::ScriptedAnswer::pressing(host::vbYes));
    form->btnImport_Click();
    form->btnClose_Click();
    EXPECT_EQ(app->Workbooks().Count(), 1);
  }
  std::string lastBox() const { return w->prompts->transcript().back().prompt; }
};

TEST_F(ImportFormats, ImportsFromEachSourceFormat) {
  struct Case {
    const char* fileName;
    std::string bytes;
    const char* markItem;
    std::vector<Variant> marks;  // 张三, 李四, 王五, 赵六
    std::string closing;         // after "成绩导入完成。"
  };
  // In the LibreOffice fixtures "李四 " has a trailing blank: not the same name.
  const std::vector<Case> cases = {
      {"成绩.xlsx",
       xlsxSource(),
       "语文",
       {Variant(95.5), Variant("缺考"), Variant("=1+1"), Variant(60.0)},
       kMissingNamed + "赵六"},
      {"成绩.xls",
       fixture("marks.xls"),
       "语文",
       {Variant(95.5), Variant(), Variant("缺考"), Variant(60.0)},
       kLooseNamed + "李四" + kMissingNamed + "赵六"},
      {"成绩.ods",
       fixture("marks.ods"),
       "数学",
       {Variant(88.0), Variant(), Variant(100.0), Variant(60.0)},
       kLooseNamed + "李四" + kMissingNamed + "赵六"},
      {"成绩.csv",
       "\xD0\xD5\xC3\xFB,\xB3\xC9\xBC\xA8\r\n\xCD\xF5\xCE\xE5,77\r\n",
       "成绩",  // 姓名,成绩 / 王五,77
       {Variant(), Variant(), Variant(77.0), Variant(60.0)},
       kMissingNamed + "张三、李四、赵六"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    for (int r = 3; r <= 5; ++r) raw().Cells(r, 3).ClearContents();
    importFrom(c.fileName, c.bytes, "姓名", c.markItem);
    EXPECT_EQ(lastBox(), "成绩导入完成。" + c.closing);
    EXPECT_EQ(marks(), c.marks);
    EXPECT_FALSE(raw().Range("C5").HasFormula());
  }
  EXPECT_EQ(w->prompts->transcript().front().prompt, "你确实要将成绩导入到“期中”考试之中吗？");
}

// A formula cell of an .xls file reads as its last result: a column of
// totals imports as the marks the file shows.
TEST_F(ImportFormats, AnXlsColumnOfFormulasImportsTheirResults) {
  importFrom("成绩.xls", fixture("marks.xls"), "姓名", "总分");
  EXPECT_EQ(lastBox(), "成绩导入完成。" + kLooseNamed + "李四" + kMissingNamed + "赵六");
  EXPECT_EQ(marks(), (std::vector<Variant>{Variant(183.5), Variant(), Variant(100.0), Variant(60.0)}));
}

}  // namespace
}  // namespace tallowin::cli
