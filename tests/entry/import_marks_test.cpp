// "开始导入": the question, the matching by exact name, the values copied
// as they are, and every way the import stops with "操作有误！".
#include <fmt/format.h>

#include "import_fixture.h"
#include "workbook/Macros.h"

namespace tallowin::entry::importtest {
namespace {

class Import : public ImportFixture {
 protected:
  // Titles in row 2 of columns B to E, students from row 3.
  frmImportData& dialogOn(const std::vector<std::vector<Variant>>& rows, std::vector<std::string> notes = {}) {
    addSource("成绩.xlsx", {{table("成绩", 2, "B", {"姓名", "语文", "数学", "备注"}, rows)}, std::move(notes)});
    frmImportData& form = chooseFile("成绩.xlsx");
    select(form.lstName, "姓名");
    select(form.lstMark, "语文");
    return form;
  }
  void answer(int button) { prompts->add(host::ScriptedAnswer::pressing(button)); }
};

const std::string kQuestion = "你确实要将成绩导入到“期末考试”考试之中吗？";
// The closing message's sentences that name who kept the old mark.
const std::string kLooseNamed =
    "\n\n源工作表中下列学生的姓名多了空格或用了全角字符，与“试卷分”中的姓名不完全一致，成绩没有导入，"
    "请核对后手工输入：";
const std::string kMissingNamed =
    "\n\n源工作表中找不到下列学生，他们的成绩没有导入，仍是原来的内容，请核对后手工输入：";

TEST_F(Import, CopiesEachStudentsMarkFoundByExactName) {
  classList({"张三", "李四", "王五", "赵六", "Tom"}, {num(1), num(2), num(3), num(4), num(5)});
  frmImportData& form = dialogOn({
      {text("王五"), num(66.5)},
      {text("张三"), text("缺考")},
      {text("李四 "), num(90)},  // an extra blank: not the same name
      {text("tom"), num(80)},    // nor another case
      {text("赵六"), text("=1+1")},
  });
  answer(host::vbYes);
  form.btnImport_Click();
  EXPECT_EQ(boxes(),
            (std::vector<std::string>{kQuestion, "成绩导入完成。" + kLooseNamed + "李四" + kMissingNamed + "Tom"}));
  EXPECT_EQ(prompts->transcript()[0].flags, host::vbYesNo);
  EXPECT_EQ(prompts->transcript()[0].title, "Tallowin");
  EXPECT_EQ(marks(5), (std::vector<Variant>{text("缺考"), num(2), num(66.5), text("=1+1"), num(5)}));
  // A text that looks like a formula stays a text.
  EXPECT_FALSE(raw().Range("D6").HasFormula());
  // Only the current test's column is written.
  EXPECT_EQ(raw().Range("C3").Value(), Variant());
  // The dialog stays open for another import.
  EXPECT_NE(app.forms().find(frmImportData::kName), nullptr);
}

// Hide-as-you-enter: each imported mark hides its student's row, as a typed
// one does; a student left alone or whose mark was emptied stays in view.
TEST_F(Import, InHideModeTheRowsOfTheImportedMarksAreHidden) {
  classList({"张三", "李四", "王五", "赵六"}, {num(1), num(2), Variant(), num(4)});
  workbook::installMacros(book);
  layout::unprotectSettings(book);
  settings().Range(layout::kHideFlag).Value(1);
  layout::protectSettings(book);
  frmImportData& form = dialogOn({{text("王五"), num(66)}, {text("张三"), text("缺考")}, {text("赵六"), Variant()}});
  answer(host::vbYes);
  form.btnImport_Click();
  EXPECT_EQ(marks(4), (std::vector<Variant>{text("缺考"), num(2), num(66), Variant()}));
  std::vector<bool> hidden;
  for (int row = 3; row <= 6; ++row) hidden.push_back(raw().Rows(row).Hidden());
  EXPECT_EQ(hidden, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(boxes(), (std::vector<std::string>{kQuestion, "成绩导入完成。" + kMissingNamed + "李四"}));
}

TEST_F(Import, AnEmptySourceMarkEmptiesTheMark) {
  classList({"张三", "李四"}, {num(70), num(80)});
  frmImportData& form = dialogOn({{text("张三"), Variant()}, {text("李四"), num(81)}});
  answer(host::vbYes);
  form.btnImport_Click();
  EXPECT_EQ(marks(2), (std::vector<Variant>{Variant(), num(81)}));
}

// With title row 2 and the used range B1:E40 the rows scanned are 3 to 42:
// not the title row, nor the row above it.
TEST_F(Import, ScansTheRowsBelowTheTitleRowDownToTheUsedRangesLength) {
  classList({"甲", "乙", "丙"});
  SourceSheet sheet = table("成绩", 2, "B", {"姓名", "语文", "数学", "备注"}, {});
  sheet.cells.push_back({"B1", text("甲")});
  sheet.cells.push_back({"C1", num(1)});
  sheet.cells.push_back({"B40", text("乙")});
  sheet.cells.push_back({"C40", num(40)});
  sheet.cells.push_back({"E40", text("末行")});
  addSource("成绩.xlsx", {{sheet}, {}});
  frmImportData& form = chooseFile("成绩.xlsx");
  EXPECT_EQ(form.lstName.List.size(), 4u);
  select(form.lstName, "姓名");
  select(form.lstMark, "语文");
  answer(host::vbYes);
  form.btnImport_Click();
  EXPECT_EQ(marks(3), (std::vector<Variant>{Variant(), num(40), Variant()}));
}

TEST_F(Import, NoToTheQuestionWritesNothing) {
  classList({"张三"}, {num(70)});
  frmImportData& form = dialogOn({{text("张三"), num(99)}});
  answer(host::vbNo);
  form.btnImport_Click();
  EXPECT_EQ(boxes(), std::vector<std::string>{kQuestion});
  EXPECT_EQ(marks(1), std::vector<Variant>{num(70)});
}

// Each stops before anything is written, with "操作有误！" and no question.
TEST_F(Import, StopsWithOperationFailedBeforeWriting) {
  struct Case {
    const char* what;
    std::function<void(frmImportData&)> change;
  };
  const std::vector<Case> cases = {
      {"title row that is no number", [](frmImportData& f) { f.txtTitleRow.Text = "第二行"; }},
      {"negative title row", [](frmImportData& f) { f.txtTitleRow.Text = "-2"; }},
      {"no mark column", [](frmImportData& f) { f.lstMark.ListIndex.reset(); }},
      {"no name column", [](frmImportData& f) { f.lstName.ListIndex.reset(); }},
      {"no such sheet", [](frmImportData& f) { f.CmbSheets.Text = "第三张"; }},
      {"source closed", [](frmImportData& f) { f.SourceBook->Close(false); }},
  };
  classList({"张三"}, {num(70)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frmImportData& form = dialogOn({{text("张三"), num(99)}});
    c.change(form);
    const std::size_t before = prompts->transcript().size();
    form.btnImport_Click();
    ASSERT_EQ(prompts->transcript().size(), before + 1);
    EXPECT_EQ(prompts->transcript().back().prompt, "操作有误！");
    EXPECT_EQ(prompts->transcript().back().flags, host::vbOKOnly);
    EXPECT_EQ(marks(1), std::vector<Variant>{num(70)});
    form.btnClose_Click();
  }
}

TEST_F(Import, WithoutAnyFileTheImportFails) {
  classList({"张三"});
  frmImportData& form = openDialog();
  form.btnImport_Click();
  EXPECT_EQ(boxes(), std::vector<std::string>{"操作有误！"});
}

// A current test that is no test would put the marks over the names.
TEST_F(Import, ACurrentTestBelowOneFailsAndKeepsTheNames) {
  classList({"张三"});
  layout::unprotectSettings(book);
  settings().Range(layout::kCurrentTest).Value(0);
  layout::protectSettings(book);
  frmImportData& form = dialogOn({{text("张三"), num(99)}});
  form.btnImport_Click();
  EXPECT_EQ(boxes(), std::vector<std::string>{"操作有误！"});
  EXPECT_EQ(raw().Range("B3").Value(), text("张三"));
}

// A failing write ends the import; the marks before it stay written.
TEST_F(Import, AWriteRefusedMidwayKeepsTheMarksBefore) {
  classList({"张三", "李四"}, {num(1), num(2)});
  frmImportData& form = dialogOn({{text("张三"), num(91)}, {text("李四"), num(92)}});
  raw().Range("D3").Locked(false);
  raw().Protect({.Password = "pw"});
  answer(host::vbYes);
  form.btnImport_Click();
  EXPECT_EQ(boxes(), (std::vector<std::string>{kQuestion, "操作有误！"}));
  EXPECT_EQ(marks(2), (std::vector<Variant>{num(91), num(2)}));
}

// The same name twice is a guess unless both rows give the same mark; a
// name the class holds twice cannot be told apart either way.
TEST_F(Import, AmbiguousNamesAreLeftAndNamedInTheClosingMessage) {
  classList({"张三", "李四", "王五", "王五", "赵六"}, {num(1), num(2), num(3), num(4), num(5)});
  frmImportData& form = dialogOn({
      {text("张三"), num(60)},
      {text("张三"), num(95)},
      {text("李四"), num(77)},
      {text("李四"), num(77)},
      {text("王五"), num(88)},
      {text("赵六"), num(50)},
  });
  answer(host::vbYes);
  form.btnImport_Click();
  EXPECT_EQ(marks(5), (std::vector<Variant>{num(1), num(77), num(3), num(4), num(50)}));
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_EQ(boxes()[1],
            "成绩导入完成。\n\n源工作表中有几行姓名相同而成绩不同，下列学生的成绩没有导入，请核对后手工输入：张三"
            "\n\n“试卷分”中有同名的学生，无法按姓名区分，下列姓名的成绩没有导入：王五");
}

// An error value in the source's mark column is copied as it is, as every
// value is, but never without telling: the message names who got one.
TEST_F(Import, StudentsWhoseMarkBecameAnErrorValueAreNamedInTheClosingMessage) {
  classList({"张三", "李四", "王五", "赵六"}, {num(1), num(2), num(3), num(4)});
  frmImportData& form = dialogOn({
      {text("张三"), num(95)},
      {text("李四"), Variant(engine::ErrorCode::NA)},
      {text("王五"), Variant(engine::ErrorCode::Name)},
      {text("赵六"), Variant(engine::ErrorCode::Div0)},
      {text("赵六"), num(60)},  // twice with different marks: not imported, so not named as an error
  });
  answer(host::vbYes);
  form.btnImport_Click();
  EXPECT_EQ(marks(4),
            (std::vector<Variant>{num(95), Variant(engine::ErrorCode::NA), Variant(engine::ErrorCode::Name), num(4)}));
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_EQ(boxes()[1],
            "成绩导入完成。\n\n源工作表中有几行姓名相同而成绩不同，下列学生的成绩没有导入，请核对后手工输入：赵六"
            "\n\n源工作表中下列学生的成绩是错误值，导入的是错误值而不是成绩，请核对后手工输入：李四、王五");
}

// Nobody keeps an old mark unnoticed: the students the source has only
// loosely (a blank, a full-width letter) and those it lacks are named, a
// whole class's worth as the first ten names and how many there are.
TEST_F(Import, StudentsWhoKeptTheirOldMarkAreNamedInTheClosingMessage) {
  struct Case {
    const char* what;
    int missing;            // of the class's students 学生02, 学生03, … none is in the source
    bool looseToo;          // 学生01 in the source as "学生０１"
    std::string sentences;  // after "成绩导入完成。"
  };
  const std::vector<Case> cases = {
      {"one missing", 1, false, kMissingNamed + "学生02"},
      {"loose and missing", 1, true, kLooseNamed + "学生01" + kMissingNamed + "学生02"},
      {"ten missing, all named", 10, false,
       kMissingNamed + "学生02、学生03、学生04、学生05、学生06、学生07、学生08、学生09、学生10、学生11"},
      {"a class of 45", 44, false,
       kMissingNamed + "学生02、学生03、学生04、学生05、学生06、学生07、学生08、学生09、学生10、学生11等 44 人"},
  };
  // Each class is as large as the one before or larger, so it covers it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> names{"学生01", "班长"};
    for (int i = 0; i < c.missing; ++i) names.push_back(fmt::format("学生{:02}", i + 2));
    classList(names, {Variant()});
    frmImportData& form =
        dialogOn({{text(c.looseToo ? "学生\uFF10\uFF11" : "学生01"), num(90)}, {text("班长"), num(80)}});
    answer(host::vbYes);
    form.btnImport_Click();
    EXPECT_EQ(boxes().back(), "成绩导入完成。" + c.sentences);
    EXPECT_EQ(raw().Cells(3, 4).Value(), c.looseToo ? Variant() : num(90));
    form.btnClose_Click();
  }
}

// How the click ended, as a front end reads it: never from the boxes' texts.
TEST_F(Import, TheClickReturnsHowTheImportEnded) {
  using Result = ImportOutcome::Result;
  struct Case {
    const char* what;
    std::function<void(frmImportData&)> before;  // what the teacher does before the click
    Result result;
    std::size_t imported;  // counts.imported
    bool marksWritten;
    const char* reason;
  };
  const auto yes = [this](frmImportData&) { answer(host::vbYes); };
  const std::vector<Case> cases = {
      {"imported", yes, Result::Imported, 2, true, ""},
      {"answered no", [this](frmImportData&) { answer(host::vbNo); }, Result::Cancelled, 0, false, ""},
      {"no mark column", [](frmImportData& f) { f.lstMark.ListIndex.reset(); }, Result::Failed, 0, false,
       "没有选择成绩所在列"},
      {"nobody found",
       [&](frmImportData& f) {
         select(f.lstMark, "姓名");
         select(f.lstName, "语文");
         yes(f);
       },
       Result::Imported, 0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    classList({"张三", "李四", "王五", "赵六", "孙七"});
    frmImportData& form = dialogOn({
        {text("张三"), num(91)},
        {text("李四"), Variant(engine::ErrorCode::NA)},
        {text("王 五"), num(93)},
        {text("赵六"), num(94)},
        {text("赵六"), num(95)},
    });
    c.before(form);
    const ImportOutcome outcome = form.btnImport_Click();
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(outcome.counts.imported, c.imported);
    EXPECT_EQ(outcome.marksWritten(), c.marksWritten);
    EXPECT_EQ(outcome.reason, c.reason);
    form.btnClose_Click();
  }
}

// An import's counts are the preview's summary: who is written, who is
// missing, near, ambiguous, and whose mark is an error value.
TEST_F(Import, TheCountsSumUpThePlan) {
  classList({"张三", "李四", "王五", "赵六", "孙七", "孙七", "周八"});
  frmImportData& form = dialogOn({
      {text("张三"), num(91)},
      {text("李四"), Variant(engine::ErrorCode::NA)},
      {text("王 五"), num(93)},
      {text("赵六"), num(94)},
      {text("赵六"), num(95)},
      {text("孙七"), num(96)},
  });
  answer(host::vbYes);
  const ImportCounts counts = form.btnImport_Click().counts;
  EXPECT_EQ(counts.imported, 2u);     // 张三, 李四
  EXPECT_EQ(counts.errorValues, 1u);  // 李四
  EXPECT_EQ(counts.looseOnly, 1u);    // 王五
  EXPECT_EQ(counts.ambiguous, 3u);    // 赵六 twice in the source, 孙七 twice in the class
  EXPECT_EQ(counts.missing, 1u);      // 周八
}

// An empty name identifies nobody: it is not matched with the empty rows
// below the source's students.
TEST_F(Import, AStudentRowWithAnEmptyNameIsNotMatched) {
  classList({"张三", "", "李四"}, {num(1), num(2), num(3)});
  frmImportData& form = dialogOn({{text("张三"), num(91)}, {Variant(), num(0)}, {text("李四"), num(93)}});
  answer(host::vbYes);
  form.btnImport_Click();
  EXPECT_EQ(marks(3), (std::vector<Variant>{num(91), num(2), num(93)}));
  EXPECT_EQ(boxes().back(), "成绩导入完成。");
}

TEST_F(Import, NoStudentFoundIsSaidInTheClosingMessage) {
  classList({"张三"}, {num(1)});
  frmImportData& form = dialogOn({{text("李四"), num(91)}});
  typeTitleRow(form, "300");  // far below the source's rows: every row scanned is empty
  select(form.lstName, "");
  form.lstMark.ListIndex = 1;
  answer(host::vbYes);
  form.btnImport_Click();
  EXPECT_EQ(boxes().back(), "成绩导入完成。\n\n没有导入任何成绩：源工作表所选的姓名列中找不到“试卷分”中的学生姓名。");
  EXPECT_EQ(marks(1), std::vector<Variant>{num(1)});
}

TEST_F(Import, AnEmptySourceSheetNeitherFailsNorWrites) {
  classList({"张三"}, {num(1)});
  addSource("空.csv", {{SourceSheet{"空", {}}}, {}});
  frmImportData& form = chooseFile("空.csv");
  EXPECT_EQ(form.lstName.List, std::vector<std::string>{""});
  typeTitleRow(form, "0");
  EXPECT_EQ(form.lstName.List, std::vector<std::string>{"列A"});
  form.lstName.ListIndex = 0;
  form.lstMark.ListIndex = 0;
  answer(host::vbYes);
  form.btnImport_Click();
  EXPECT_EQ(marks(1), std::vector<Variant>{num(1)});
}

// What a read could not keep (a formula's stored value kept, dates of the
// 1904 system) says nothing about blank cells: a source with such notes
// imports as any other, and its blank mark empties the student's mark.
TEST_F(Import, ASourceWithNotesImportsItsBlankMarksToo) {
  const std::vector<std::string> notes = {
      "工作表“成绩”的 C3 中的公式无法读取，保留了它上次计算的值：VALUE",
      "这个工作簿使用 1904 日期系统，日期按 1900 日期系统的序列号读入，会相差 4 年零 1 天",
  };
  for (const std::string& note : notes) {
    SCOPED_TRACE(note);
    classList({"张三", "李四"}, {num(70), num(80)});
    frmImportData& form = dialogOn({{text("张三"), Variant()}, {text("李四"), num(85)}}, {note});
    answer(host::vbYes);
    form.btnImport_Click();
    EXPECT_EQ(boxes().back(), "成绩导入完成。");
    EXPECT_EQ(marks(2), (std::vector<Variant>{Variant(), num(85)}));
    form.btnClose_Click();
  }
}

TEST_F(Import, ThePreviewFlagsEachStudentAndWritesNothing) {
  classList({"张三", "李四", "王五", "赵六", "孙七"}, {num(1), num(2), num(3), num(4), num(5)});
  frmImportData& form = dialogOn({
      {text("张三"), num(91)},
      {text("李\u3000四"), num(92)},
      {text("王五"), num(60)},
      {text("王五"), num(61)},
      {text("赵六"), num(94)},
      {text("赵六"), num(94)},
  });
  const ImportPlan plan = form.previewImport();
  EXPECT_EQ(plan.testName, "期末考试");
  EXPECT_EQ(plan.column, 4);
  struct Expected {
    ImportFlag flag;
    Variant current;
    bool imported;
  };
  const std::vector<Expected> expected = {
      {ImportFlag::Found, num(1), true},          {ImportFlag::LooseOnly, num(2), false},
      {ImportFlag::TwiceInSource, num(3), false}, {ImportFlag::SameMarkTwice, num(4), true},
      {ImportFlag::Missing, num(5), false},
  };
  ASSERT_EQ(plan.students.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(plan.students[i].row, 3 + static_cast<int>(i));
    EXPECT_EQ(plan.students[i].flag, expected[i].flag);
    EXPECT_EQ(plan.students[i].current, expected[i].current);
    EXPECT_EQ(plan.students[i].imported(), expected[i].imported);
  }
  EXPECT_EQ(*plan.students[0].source, num(91));
  EXPECT_EQ(flagText(ImportFlag::Missing), "源中无此人");
  EXPECT_TRUE(prompts->transcript().empty());
  EXPECT_EQ(marks(5), (std::vector<Variant>{num(1), num(2), num(3), num(4), num(5)}));
}

}  // namespace
}  // namespace tallowin::entry::importtest
