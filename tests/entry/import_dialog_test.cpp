// The dialog "导入成绩" before the import: showing it, choosing the file
// and the sheet, listing the columns by title row, stepping the title row
// and closing it.
#include "import_fixture.h"

namespace tallowin::entry::importtest {
namespace {

using Dialog = ImportFixture;

SourceFile marksFile() {
  return {{table("成绩", 2, "B", {"姓名", "语文", "数学", "备注"},
                 {{text("张三"), num(95), num(88), text("")}, {text("李四"), num(87), num(92), text("")}}),
           table("Sheet2", 1, "C", {"名字", "分数"}, {{text("王五"), num(70)}})},
          {}};
}

TEST_F(Dialog, ShowsWithoutWaitingOnTheRawScoreSheetWithTheScreenFrozen) {
  frmImportData& form = openDialog();
  EXPECT_EQ(app.ActiveSheet().Name(), layout::kRawScore);
  EXPECT_FALSE(app.ScreenUpdating());
  EXPECT_EQ(forms->events(), std::vector<std::string>{"show frmImportData"});
  EXPECT_EQ(form.Caption, "导入成绩");
  EXPECT_EQ(form.txtTitleRow.Text, "2");
  EXPECT_EQ(form.VScroll1.Value, 2);
  EXPECT_EQ(form.lblSameNames.Caption, "（请确保学生姓名与“试卷分”中的姓名完全一致）");
  EXPECT_EQ(form.btnImport.Caption, "开始导入");
  EXPECT_TRUE(form.txtFileName.Text.empty());
  EXPECT_TRUE(form.CmbSheets.List.empty());
  EXPECT_TRUE(form.lstName.List.empty());
  EXPECT_EQ(form.SourceBook, nullptr);

  // Shown again from the menu, it is the same dialog with what it holds.
  form.txtTitleRow.Text = "5";
  EXPECT_EQ(&openDialog(), &form);
  EXPECT_EQ(form.txtTitleRow.Text, "5");
}

TEST_F(Dialog, ChoosingAFileListsItsSheetsAndTheFirstSheetsTitles) {
  addSource("成绩.xls", marksFile());
  frmImportData& form = chooseFile("/学校/成绩.xls");
  ASSERT_EQ(chooser->requests().size(), 1u);
  EXPECT_EQ(chooser->requests()[0].title, "打开文件");
  EXPECT_EQ(chooser->requests()[0].filter, "Excel工作簿(*.xls)|*.xls");
  EXPECT_EQ(form.txtFileName.Text, "/学校/成绩.xls");  // the full path the chooser gave
  ASSERT_NE(form.SourceBook, nullptr);
  EXPECT_TRUE(form.SourceBook->readOnly());
  EXPECT_EQ(form.CmbSheets.List, (std::vector<std::string>{"成绩", "Sheet2"}));
  EXPECT_EQ(form.CmbSheets.ListIndex, 0u);
  EXPECT_EQ(form.CmbSheets.Text, "成绩");
  // Used range B2:E4: four columns from B, titled in row 2.
  EXPECT_EQ(form.ColOffset, 1);
  EXPECT_EQ(form.lstName.List, (std::vector<std::string>{"姓名", "语文", "数学", "备注"}));
  EXPECT_EQ(form.lstMark.List, form.lstName.List);
  // The teacher goes on working in the class workbook.
  EXPECT_EQ(&app.ActiveWorkbook(), &book);
  EXPECT_EQ(app.ActiveSheet().Name(), layout::kRawScore);
}

// Title row 0, or one that is no number, lists column letters; a title row
// lists that row's texts, empty where the row is.
TEST_F(Dialog, ListsColumnsByTheTitleRow) {
  addSource("成绩.xls", marksFile());
  frmImportData& form = chooseFile("成绩.xls");
  struct Case {
    const char* titleRow;
    std::vector<std::string> items;
  };
  const std::vector<Case> cases = {
      {"0", {"列B", "列C", "列D", "列E"}},
      {"二", {"列B", "列C", "列D", "列E"}},
      {"", {"列B", "列C", "列D", "列E"}},
      {"2", {"姓名", "语文", "数学", "备注"}},
      {"3", {"张三", "95", "88", ""}},
      {"500", {"", "", "", ""}},  // below the used range: empty titles, no failure
      {"-1", {}},                 // no such row: every item is skipped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.titleRow);
    form.lstName.ListIndex = 0;
    typeTitleRow(form, c.titleRow);
    EXPECT_EQ(form.lstName.List, c.items);
    EXPECT_EQ(form.lstMark.List, c.items);
    EXPECT_FALSE(form.lstName.ListIndex.has_value());  // every relisting drops the choice
  }
}

TEST_F(Dialog, AUsedRangeFromColumnCStartsTheListsAtColumnC) {
  addSource("成绩.xls", marksFile());
  frmImportData& form = chooseFile("成绩.xls");
  form.CmbSheets.ListIndex = 1;
  form.CmbSheets.Text = "Sheet2";
  form.CmbSheets_Click();
  EXPECT_EQ(form.ColOffset, 2);
  EXPECT_EQ(form.lstName.List, (std::vector<std::string>{"王五", "70"}));  // row 2 holds a student
  typeTitleRow(form, "1");
  EXPECT_EQ(form.lstName.List, (std::vector<std::string>{"名字", "分数"}));
  typeTitleRow(form, "0");
  EXPECT_EQ(form.lstName.List, (std::vector<std::string>{"列C", "列D"}));
}

TEST_F(Dialog, ATypedSheetNameChoosesThatSheet) {
  addSource("成绩.xls", marksFile());
  frmImportData& form = chooseFile("成绩.xls");
  form.CmbSheets.Text = "Sheet";
  form.CmbSheets_Change();
  EXPECT_FALSE(form.CmbSheets.ListIndex.has_value());
  EXPECT_EQ(form.lstName.List.front(), "姓名");  // the lists stay until a sheet is chosen
  form.CmbSheets.Text = "Sheet2";
  form.CmbSheets_Change();
  EXPECT_EQ(form.CmbSheets.ListIndex, 1u);
  EXPECT_EQ(form.lstName.List.front(), "王五");
}

TEST_F(Dialog, TheScrollBarStepsTheTitleRow) {
  addSource("成绩.xls", marksFile());
  frmImportData& form = chooseFile("成绩.xls");
  EXPECT_EQ(form.VScroll1.Min, 0);
  EXPECT_GE(form.VScroll1.Max, 100);
  form.VScroll1.Value = 0;
  form.VScroll1_Change();
  EXPECT_EQ(form.txtTitleRow.Text, "0");
  EXPECT_EQ(form.focused, "txtTitleRow");
  EXPECT_EQ(form.lstName.List.front(), "列B");
  // A row typed in moves the bar, so the next step goes on from there.
  typeTitleRow(form, "7");
  EXPECT_EQ(form.VScroll1.Value, 7);
  form.VScroll1.Value = 8;
  form.VScroll1_Change();
  EXPECT_EQ(form.txtTitleRow.Text, "8");
}

TEST_F(Dialog, CancellingTheChooserFirstLeavesEverythingAndLaterReopensTheFileChosenBefore) {
  addSource("成绩.xls", marksFile());
  frmImportData& form = chooseFile(std::nullopt);
  EXPECT_TRUE(form.txtFileName.Text.empty());
  EXPECT_EQ(form.SourceBook, nullptr);
  EXPECT_TRUE(form.CmbSheets.List.empty());
  EXPECT_EQ(app.Workbooks().Count(), 1);
  EXPECT_EQ(sources->opened, 0);

  chooser->add("成绩.xls");
  form.btnOpenFile_Click();
  form.CmbSheets.ListIndex = 1;
  form.CmbSheets.Text = "Sheet2";
  form.CmbSheets_Click();
  chooser->add(std::nullopt);
  form.btnOpenFile_Click();
  EXPECT_EQ(sources->opened, 2);
  EXPECT_EQ(form.CmbSheets.Text, "成绩");
  EXPECT_EQ(form.lstName.List.front(), "姓名");
  EXPECT_EQ(app.Workbooks().Count(), 2);  // the earlier copy was closed
}

TEST_F(Dialog, AFileThatCannotBeReadIsToldAndTheDialogKeepsItsFile) {
  addSource("成绩.xls", marksFile());
  frmImportData& form = chooseFile("成绩.xls");
  host::Workbook* source = form.SourceBook;
  chooser->add("坏文件.xls");
  form.btnOpenFile_Click();
  ASSERT_EQ(prompts->transcript().size(), 1u);
  EXPECT_EQ(prompts->transcript()[0].prompt, "无法读取文件“坏文件.xls”：找不到这个文件");
  EXPECT_EQ(form.SourceBook, source);
  EXPECT_EQ(form.txtFileName.Text, chooser->requests()[0].answer);
  EXPECT_EQ(form.lstName.List.size(), 4u);
}

TEST_F(Dialog, ClosingClosesTheSourceWithoutSavingAndUnloadsTheDialog) {
  struct Case {
    const char* how;
    bool chooseFirst;
  };
  for (const Case& c : std::vector<Case>{{"button", true}, {"frame", true}, {"button", false}}) {
    SCOPED_TRACE(std::string(c.how) + (c.chooseFirst ? " after a file" : " before any file"));
    addSource("成绩.xls", marksFile());
    frmImportData& form = c.chooseFirst ? chooseFile("成绩.xls") : openDialog();
    if (c.chooseFirst) form.SourceBook->Saved(false);  // changed: still closed without a question
    if (std::string(c.how) == "button")
      form.btnClose_Click();
    else
      app.forms().closeByFrame(form);
    EXPECT_EQ(app.Workbooks().Count(), 1);
    EXPECT_EQ(app.forms().find(frmImportData::kName), nullptr);
    EXPECT_EQ(forms->events().back(), "unload frmImportData");
  }
  EXPECT_TRUE(prompts->transcript().empty());
  EXPECT_EQ(sources->written, 0);
  EXPECT_EQ(&app.ActiveWorkbook(), &book);
}

TEST(LooseNames, DifferOnlyByBlanksOrFullWidthForms) {
  struct Case {
    Variant a, b;
    bool same;
  };
  const std::vector<Case> cases = {
      {text("李四 "), text("李四"), true},
      {text("李\u3000四"), text("李四"), true},
      {text("\uFF21\uFF22"), text("AB"), true},   // ＡＢ
      {text("张三\uFF11"), text("张三1"), true},  // a full-width digit
      {text("张三"), text("张四"), false},
      {text("Tom"), text("tom"), false},
      {num(85), text("85"), false},
      {text(" "), text(""), false},
  };
  for (const Case& c : cases) EXPECT_EQ(sameNameLoosely(c.a, c.b), c.same) << describe(c.a) << " " << describe(c.b);
}

}  // namespace
}  // namespace tallowin::entry::importtest
