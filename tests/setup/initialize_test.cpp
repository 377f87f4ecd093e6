// 自动完成表格 (clsInitialize.Initialize) on a small class workbook.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/UserActions.h"
#include "setup/clsClearData.h"
#include "setup/clsInitialize.h"
#include "setup/setup_workbook.h"
#include "support/host_errors.h"

namespace tallowin::setup {
namespace {

using fixture::HostKind;
using fixture::SetupWorkbook;
using host::PromptRecord;
using host::ScriptedAnswer;
using host::Variant;

constexpr const char* kSortPrompt = "为了在输入成绩时快速找到相应学生，建议按学生姓名排序。若不需要排序，请点“否”。";
constexpr const char* kDoneMessage = "OK！所有表中的基础数据都已填写好。";
constexpr const char* kRuleMessage = "你输入的成绩，已经超出了你设定的有效范围【0 - 150】。请校正。";

PromptRecord sortBox(std::string answer) {
  return {host::BoxKind::MsgBox, kSortPrompt, "Tallowin", 4, "", std::move(answer), false};
}
PromptRecord doneBox() { return {host::BoxKind::MsgBox, kDoneMessage, "Tallowin", 0, "", "ok", true}; }
PromptRecord refusal(std::string prompt, int flags = 0, std::string title = "Tallowin") {
  return {host::BoxKind::MsgBox, std::move(prompt), std::move(title), flags, "", "ok", true};
}

// Seven names whose pinyin order is 安 an, 陈 chen, 李 li, 刘 liu, 王 wang,
// 张 zhang, 赵 zhao.
const std::vector<std::string> kNames{"张三", "李四", "王五", "赵六", "陈七", "刘八", "安九"};
const std::vector<std::string> kPinyinOrder{"安九", "陈七", "李四", "刘八", "王五", "张三", "赵六"};
// Their numbers (1 to 7 in the order typed) once sorted.
const std::vector<double> kNumbersInPinyinOrder{7, 5, 2, 6, 3, 1, 4};

// A freshly filled workbook: the header fields, the first test and the
// class list, with marks already typed for some students (60 + number).
void fillIn(SetupWorkbook& wb, const std::vector<std::string>& names = kNames) {
  wb.header("初二(3)班", "语文");
  wb.testRow(1, {"期中", 150, 100});
  wb.settings().Range("E11").ClearContents();
  wb.students(names);
  for (int r = 3; r < 3 + static_cast<int>(names.size()); ++r)
    if (!wb.raw().Cells(r, 1).Value().isEmpty())
      wb.raw().Cells(r, 3).Value(60 + wb.raw().Cells(r, 1).Value().asNumber());
  wb.protect();
}

std::vector<Variant> column(host::Worksheet& sheet, int col, int first, int last) {
  std::vector<Variant> values;
  for (int r = first; r <= last; ++r) values.push_back(sheet.Cells(r, col).Value());
  return values;
}

std::vector<Variant> texts(const std::vector<std::string>& items) {
  std::vector<Variant> values;
  for (const std::string& item : items) values.emplace_back(item);
  return values;
}

std::vector<Variant> numbers(const std::vector<double>& items) {
  std::vector<Variant> values;
  for (double item : items) values.emplace_back(item);
  return values;
}

// ---- the checks before anything is written ----

struct RefusalCase {
  const char* name;
  std::function<void(SetupWorkbook&)> spoil;
  PromptRecord expected;
};

TEST(Initialize, RefusesUnfilledInputsAndWritesNothing) {
  const std::string header = "请将“设置”表中的“班级”、“科目”等信息填写好。";
  const std::string firstTest = "第一次考试信息未填好。请把“考试名称”、“分制”和“折算分”填写好。";
  const std::string classList = "请先在“试卷分”工作表中输入学生的学号、姓名等信息。";
  const PromptRecord notNumeric = refusal("“分制”或“折算分”不是数值型的，请修改。", 48, "警告");
  auto set = [](const char* cell, Variant value) {
    return [cell, value](SetupWorkbook& wb) { wb.settings().Range(cell).StoreValue(value); };
  };
  const std::vector<RefusalCase> cases{
      {"class filled, subject empty", set("F5", Variant()), refusal(header)},
      {"class empty", set("D5", Variant()), refusal(header)},
      {"class the empty text", set("D5", Variant("")), refusal(header)},
      {"no test name", set("B11", Variant()), refusal(firstTest)},
      {"no full mark", set("C11", Variant()), refusal(firstTest)},
      {"no converted full mark", set("D11", Variant()), refusal(firstTest)},
      {"no first name", [](SetupWorkbook& wb) { wb.raw().Range("B3").ClearContents(); }, refusal(classList)},
      {"full mark as text", set("C11", Variant("一百五")), notNumeric},
      {"full mark as a text of digits", set("C11", Variant("150")), notNumeric},
      {"converted full mark as text", set("D11", Variant("百")), notNumeric},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetupWorkbook wb;
    fillIn(wb);
    wb.settings().Unprotect(wb.sheetPassword());
    c.spoil(wb);
    wb.protect();
    const std::string before = fixture::describeWorkbook(wb.book);

    clsInitialize().Initialize();

    EXPECT_EQ(fixture::describeWorkbook(wb.book), before);
    EXPECT_EQ(wb.prompts->transcript(), std::vector<PromptRecord>{c.expected});
  }
}

// ---- a freshly filled workbook ----

class InitializingAClass : public ::testing::Test {
 protected:
  void run(int sortAnswer) {
    wb.prompts->add(ScriptedAnswer::pressing(sortAnswer));
    clsInitialize().Initialize();
  }

  SetupWorkbook wb;
};

TEST_F(InitializingAClass, WritesTheRatioTitlesAndTestName) {
  fillIn(wb);
  run(host::vbNo);

  EXPECT_EQ(wb.settings().Range("E11").Value(), Variant(0.6667));
  const std::vector<std::pair<host::Worksheet*, const char*>> titles{
      {&wb.raw(), "初二(3)班语文科成绩登记表"},
      {&wb.converted(), "初二(3)班语文科成绩表（折算分）"},
      {&wb.standard(), "初二(3)班语文科成绩表（标准分）"},
      {&wb.stats(), "初二(3)班语文科成绩统计分析"},
      {&wb.ranks(), "初二(3)班语文科成绩名次表"},
  };
  for (const auto& [sheet, title] : titles) EXPECT_EQ(sheet->Range("A1").Value(), Variant(title)) << sheet->Name();
  for (host::Worksheet* sheet : {&wb.raw(), &wb.converted(), &wb.standard(), &wb.stats()})
    EXPECT_EQ(sheet->Range("C2").Value(), Variant("期中")) << sheet->Name();
  EXPECT_TRUE(wb.ranks().Range("C2").Value().isEmpty());
  EXPECT_EQ(wb.growth().Range("F1").Value(), Variant("初二(3)班语文科学生成长图"));
  // The cells written on protected sheets are the unlocked ones; the sheets stay protected.
  EXPECT_TRUE(wb.settings().ProtectContents());
  EXPECT_TRUE(wb.stats().ProtectContents());
  EXPECT_TRUE(wb.growth().ProtectContents());
}

TEST_F(InitializingAClass, LeadsEveryTitleWithJ5AndB5) {
  fillIn(wb);
  wb.settings().Range("J5").StoreValue(Variant("2024学年"));
  wb.settings().Range("B5").StoreValue(Variant("第一中学"));
  wb.settings().Range("H5").StoreValue(Variant("王老师"));  // read by no command
  run(host::vbNo);

  EXPECT_EQ(wb.raw().Range("A1").Value(), Variant("2024学年第一中学初二(3)班语文科成绩登记表"));
  EXPECT_EQ(wb.ranks().Range("A1").Value(), Variant("2024学年第一中学初二(3)班语文科成绩名次表"));
  EXPECT_EQ(wb.growth().Range("F1").Value(), Variant("初二(3)班语文科学生成长图"));
}

TEST_F(InitializingAClass, RoundsTheRatioToFourDecimalsHalvesToEven) {
  struct RatioCase {
    double full, converted, ratio;
  };
  // 1/32 = 0.03125 and 3/32 = 0.09375 are exact halves at the fifth decimal.
  const std::vector<RatioCase> cases{{150, 100, 0.6667}, {100, 100, 1},   {120, 100, 0.8333},
                                     {32, 1, 0.0312},    {32, 3, 0.0938}, {100, 150, 1.5}};
  for (const RatioCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.converted) + "/" + std::to_string(c.full));
    SetupWorkbook book;
    fillIn(book);
    host::UserActions(book.app).typeIn(book.settings(), {11, 3}, std::to_string(c.full));
    host::UserActions(book.app).typeIn(book.settings(), {11, 4}, std::to_string(c.converted));
    book.prompts->add(ScriptedAnswer::pressing(host::vbNo));
    clsInitialize().Initialize();
    EXPECT_EQ(book.settings().Range("E11").Value(), Variant(c.ratio));
  }
}

TEST_F(InitializingAClass, CopiesNumbersAndNamesToTheOtherSheets) {
  fillIn(wb);
  wb.raw().Range("A5").StoreValue(Variant("007"));  // a number kept as text stays text
  run(host::vbNo);

  for (host::Worksheet* sheet : {&wb.converted(), &wb.standard(), &wb.ranks()}) {
    SCOPED_TRACE(sheet->Name());
    EXPECT_EQ(column(*sheet, 2, 2, 9), column(wb.raw(), 2, 2, 9));
    EXPECT_EQ(column(*sheet, 1, 2, 9), column(wb.raw(), 1, 2, 9));
    EXPECT_EQ(sheet->Range("A2").Value(), Variant("学号"));
    EXPECT_EQ(sheet->Range("A5").Value(), Variant("007"));
    EXPECT_TRUE(sheet->Range("C3").Value().isEmpty());  // marks are not copied
  }
}

TEST_F(InitializingAClass, PutsTheEntryRuleOnTheFirstTestsMarks) {
  fillIn(wb);
  run(host::vbNo);

  ASSERT_EQ(wb.raw().validations().rules().size(), 1u);
  const host::ValidationRule& rule = wb.raw().validations().rules().front();
  EXPECT_EQ(rule.areas, (std::vector<engine::Area>{{3, 3, 9, 3}}));  // C3:C9, B2 = 7
  const host::Validation v = wb.raw().Range("C3").Validation();
  EXPECT_EQ(v.Type(), host::xlValidateDecimal);
  EXPECT_EQ(v.AlertStyle(), host::xlValidAlertWarning);
  EXPECT_EQ(v.Operator(), host::xlBetween);
  EXPECT_EQ(v.Formula1(), "0");
  EXPECT_EQ(v.Formula2(), "150");
  EXPECT_TRUE(v.IgnoreBlank());
  EXPECT_FALSE(v.ShowInput());
  EXPECT_TRUE(v.ShowError());
  EXPECT_EQ(v.ErrorTitle(), "成绩无效");
  EXPECT_EQ(v.ErrorMessage(), kRuleMessage);
  EXPECT_EQ(v.IMEMode(), host::xlIMEModeOff);
}

TEST_F(InitializingAClass, EndsOnTheSettingsSheetWithTheFirstMarkCellSelected) {
  fillIn(wb);
  run(host::vbNo);

  EXPECT_EQ(wb.prompts->transcript(), (std::vector<PromptRecord>{sortBox("no"), doneBox()}));
  EXPECT_EQ(wb.app.ActiveSheet().Name(), "设置");
  wb.raw().Select();
  EXPECT_EQ(wb.app.ActiveCell().Address(false, false), "C3");
}

TEST_F(InitializingAClass, NoToTheSortLeavesTheOrder) {
  fillIn(wb);
  run(host::vbNo);

  EXPECT_EQ(column(wb.raw(), 2, 3, 9), texts(kNames));
  EXPECT_EQ(column(wb.ranks(), 2, 3, 9), texts(kNames));
}

TEST_F(InitializingAClass, YesSortsTheClassByPinyinOnEverySheet) {
  fillIn(wb);
  run(host::vbYes);

  EXPECT_EQ(column(wb.raw(), 2, 3, 9), texts(kPinyinOrder));
  EXPECT_EQ(column(wb.raw(), 1, 3, 9), numbers(kNumbersInPinyinOrder));
  std::vector<double> marks;
  for (double n : kNumbersInPinyinOrder) marks.push_back(60 + n);
  EXPECT_EQ(column(wb.raw(), 3, 3, 9), numbers(marks));      // each mark stays with its student
  EXPECT_EQ(wb.raw().Range("B2").Value(), Variant("姓名"));  // the heading row stays
  for (host::Worksheet* sheet : {&wb.converted(), &wb.standard(), &wb.ranks()}) {
    SCOPED_TRACE(sheet->Name());
    EXPECT_EQ(column(*sheet, 2, 3, 9), texts(kPinyinOrder));
    EXPECT_EQ(column(*sheet, 1, 3, 9), numbers(kNumbersInPinyinOrder));
  }
  EXPECT_EQ(wb.raw().validations().rules().front().areas, (std::vector<engine::Area>{{3, 3, 9, 3}}));
  EXPECT_EQ(wb.prompts->transcript(), (std::vector<PromptRecord>{sortBox("yes"), doneBox()}));
}

// Names in rows 3 to 40 with row 25 empty: 37 names, so B2 = 37, while the
// last student is in row 40.
std::vector<std::string> namesWithAGapAtRow25() {
  std::vector<std::string> names;
  for (int r = 3; r <= 40; ++r) names.push_back(r == 25 ? "" : "学生" + std::to_string(r));
  return names;
}

TEST_F(InitializingAClass, CopiesTheListAcrossAGapAndTheRuleCoversEveryStudent) {
  fillIn(wb, namesWithAGapAtRow25());
  ASSERT_EQ(wb.settings().Range("B2").Value(), Variant(37.0));
  run(host::vbNo);

  for (host::Worksheet* sheet : {&wb.converted(), &wb.standard(), &wb.ranks()}) {
    SCOPED_TRACE(sheet->Name());
    EXPECT_EQ(column(*sheet, 2, 2, 41), column(wb.raw(), 2, 2, 41));
    EXPECT_EQ(column(*sheet, 1, 2, 41), column(wb.raw(), 1, 2, 41));
    EXPECT_EQ(sheet->Range("B40").Value(), Variant("学生40"));
    EXPECT_TRUE(sheet->Range("B25").Value().isEmpty());
  }
  EXPECT_EQ(wb.raw().validations().rules().front().areas, (std::vector<engine::Area>{{3, 3, 40, 3}}));
}

TEST_F(InitializingAClass, SortsEveryStudentRowWhenTheListHasAGap) {
  fillIn(wb, namesWithAGapAtRow25());
  run(host::vbYes);

  // Rows 2 to 40 are sorted: the empty row goes last, and the class now
  // runs without a gap to row 39, every mark with its student.
  EXPECT_TRUE(wb.raw().Range("B40").Value().isEmpty());
  EXPECT_TRUE(wb.raw().Range("C40").Value().isEmpty());
  for (int r = 3; r <= 39; ++r) {
    ASSERT_FALSE(wb.raw().Cells(r, 2).Value().isEmpty()) << r;
    EXPECT_EQ(wb.raw().Cells(r, 3).Value(), Variant(60 + wb.raw().Cells(r, 1).Value().asNumber())) << r;
  }
  const std::vector<Variant> sorted = column(wb.raw(), 2, 3, 39);
  EXPECT_NE(std::find(sorted.begin(), sorted.end(), Variant("学生40")), sorted.end());
  for (host::Worksheet* sheet : {&wb.converted(), &wb.standard(), &wb.ranks()})
    EXPECT_EQ(column(*sheet, 2, 2, 40), column(wb.raw(), 2, 2, 40)) << sheet->Name();
}

// Everything each student has on the four per-student sheets after two
// tests (marks, converted and standard scores, two pairs of marks and
// ranks), by the student's number: a student's row must move whole.
struct StudentRows {
  std::vector<Variant> raw, converted, standard, ranks;
};

void expectSameRows(const StudentRows& now, const StudentRows& was) {
  EXPECT_EQ(now.raw, was.raw) << "试卷分";
  EXPECT_EQ(now.converted, was.converted) << "折算分";
  EXPECT_EQ(now.standard, was.standard) << "标准分";
  EXPECT_EQ(now.ranks, was.ranks) << "学科名次";
}

StudentRows rowsOf(SetupWorkbook& wb, int row) {
  auto cells = [&](host::Worksheet& sheet, int lastCol) {
    std::vector<Variant> values;
    for (int c = 1; c <= lastCol; ++c) values.push_back(sheet.Cells(row, c).Value());
    return values;
  };
  return {cells(wb.raw(), 4), cells(wb.converted(), 4), cells(wb.standard(), 4), cells(wb.ranks(), 6)};
}

TEST_F(InitializingAClass, SortingAfterScoresExistMovesEveryStudentsRowOnAllFourSheets) {
  // Two students share the name 张三: the sort keeps them in their order on
  // every sheet, so each keeps their own scores.
  const std::vector<std::string> names{"张三", "李四", "王五", "张三", "陈七", "安九"};
  wb.usedTerm({{"期中", 150, 100}, {"期末", 120, 100}}, names);
  wb.protect();
  std::map<double, StudentRows> before;
  for (int r = 3; r < 3 + static_cast<int>(names.size()); ++r)
    before[wb.raw().Cells(r, 1).Value().asNumber()] = rowsOf(wb, r);

  run(host::vbYes);

  EXPECT_EQ(column(wb.raw(), 2, 3, 8), texts({"安九", "陈七", "李四", "王五", "张三", "张三"}));
  EXPECT_EQ(column(wb.raw(), 1, 7, 8), numbers({1, 4}));  // the two 张三 in their first order
  for (int r = 3; r < 3 + static_cast<int>(names.size()); ++r) {
    SCOPED_TRACE("row " + std::to_string(r));
    expectSameRows(rowsOf(wb, r), before.at(wb.raw().Cells(r, 1).Value().asNumber()));
  }
}

TEST_F(InitializingAClass, RunningAgainRewritesTheSameCells) {
  fillIn(wb);
  run(host::vbNo);
  const std::string once = fixture::describeWorkbook(wb.book);
  run(host::vbNo);

  EXPECT_EQ(fixture::describeWorkbook(wb.book), once);
  EXPECT_EQ(wb.raw().validations().rules().size(), 1u);
}

TEST_F(InitializingAClass, WorksUnderThe2000Marker) {
  SetupWorkbook old(HostKind::Host2000);
  fillIn(old);
  old.prompts->add(ScriptedAnswer::pressing(host::vbYes));
  clsInitialize().Initialize();

  EXPECT_EQ(old.stats().Range("A1").Value(), Variant("初二(3)班语文科成绩统计分析"));
  EXPECT_EQ(old.growth().Range("F1").Value(), Variant("初二(3)班语文科学生成长图"));
  EXPECT_EQ(column(old.standard(), 2, 3, 9), texts(kPinyinOrder));
}

// ---- typing marks under the rule ----

struct MarkCase {
  const char* typed;
  std::vector<ScriptedAnswer> answers;
  std::vector<PromptRecord> boxes;
  Variant kept;  // what C3 holds afterwards; 张三 had 61
};

TEST_F(InitializingAClass, TheRuleWarnsAboutAMarkAboveTheFullMarkAndLetsItBeKept) {
  const std::string warning = std::string(kRuleMessage) + "\n\n是否继续？";
  const int flags = host::vbYesNoCancel + host::vbExclamation;
  const std::vector<MarkCase> cases{
      {"160",
       {ScriptedAnswer::pressing(host::vbYes)},
       {{host::BoxKind::MsgBox, warning, "成绩无效", flags, "", "yes", false}},
       Variant(160.0)},
      {"160",
       {ScriptedAnswer::pressing(host::vbNo)},
       {{host::BoxKind::MsgBox, warning, "成绩无效", flags, "", "no", false}},
       Variant(61.0)},
      {"-1",
       {ScriptedAnswer::pressing(host::vbCancel)},
       {{host::BoxKind::MsgBox, warning, "成绩无效", flags, "", "cancel", false}},
       Variant(61.0)},
      {"150", {}, {}, Variant(150.0)},
      {"0", {}, {}, Variant(0.0)},
      {"", {}, {}, Variant()},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.typed);
    SetupWorkbook book;
    fillIn(book);
    book.prompts->add(ScriptedAnswer::pressing(host::vbNo));
    clsInitialize().Initialize();
    const std::size_t before = book.prompts->transcript().size();
    for (const ScriptedAnswer& answer : c.answers) book.prompts->add(answer);

    host::UserActions(book.app).typeIn(book.raw(), {3, 3}, c.typed);

    EXPECT_EQ(book.raw().Range("C3").Value(), c.kept);
    const std::vector<PromptRecord> shown(book.prompts->transcript().begin() + static_cast<std::ptrdiff_t>(before),
                                          book.prompts->transcript().end());
    EXPECT_EQ(shown, c.boxes);
  }
}

// ---- host failures end the command at their step ----

TEST_F(InitializingAClass, AFullMarkOf0EndsTheCommandWithTheDivisionError) {
  fillIn(wb);
  host::UserActions(wb.app).typeIn(wb.settings(), {11, 3}, "0");
  EXPECT_EQ(host::errorNumber([] { clsInitialize().Initialize(); }), host::kDivisionByZero);
  EXPECT_TRUE(wb.settings().Range("E11").Value().isEmpty());
  EXPECT_TRUE(wb.raw().Range("A1").Value().isEmpty());
  EXPECT_TRUE(wb.prompts->transcript().empty());
}

TEST_F(InitializingAClass, ALockedStatisticsTitleEndsTheCommandAfterTheTitlesBeforeIt) {
  fillIn(wb);
  wb.stats().Unprotect(wb.sheetPassword());
  wb.stats().Range("A1").Locked(true);
  wb.protect();
  // The prepared workbook's own chart title, which the command would replace.
  const Variant chartTitle = wb.growth().Range("F1").Value();
  ASSERT_NE(chartTitle, Variant("初二(3)班语文科学生成长图"));
  EXPECT_EQ(host::errorNumber([] { clsInitialize().Initialize(); }), host::kRefused);

  EXPECT_EQ(wb.settings().Range("E11").Value(), Variant(0.6667));
  EXPECT_EQ(wb.standard().Range("A1").Value(), Variant("初二(3)班语文科成绩表（标准分）"));
  EXPECT_EQ(wb.standard().Range("C2").Value(), Variant("期中"));
  EXPECT_TRUE(wb.stats().Range("A1").Value().isEmpty());
  EXPECT_TRUE(wb.ranks().Range("A1").Value().isEmpty());
  EXPECT_EQ(wb.growth().Range("F1").Value(), chartTitle);
}

TEST_F(InitializingAClass, ANonNumericStudentCountEndsTheCommandBeforeTheRule) {
  fillIn(wb);
  wb.settings().Unprotect(wb.sheetPassword());
  wb.settings().Range("B2").StoreValue(Variant("七人"));
  wb.protect();
  EXPECT_EQ(host::errorNumber([] { clsInitialize().Initialize(); }), host::kTypeMismatch);

  EXPECT_EQ(column(wb.ranks(), 2, 3, 9), texts(kNames));  // the copies were made
  EXPECT_TRUE(wb.raw().validations().rules().empty());
  EXPECT_TRUE(wb.prompts->transcript().empty());
}

// ---- a term starts: clearing, filling in, auto-completing ----

TEST(SettingUpATerm, ClearingThenAutoCompletingGivesAWorkingWorkbookForOneTest) {
  SetupWorkbook wb;
  wb.usedTerm({{"期中", 150, 100}, {"期末", 150, 100}}, {"旧生甲", "旧生乙"});
  wb.protect();
  wb.prompts->add(ScriptedAnswer::pressing(host::vbOK));
  clsClearData().ClearData();

  // The teacher fills in the Settings sheet and the class list.
  host::UserActions user(wb.app);
  user.typeIn(wb.settings(), {5, 4}, "初一(1)班");
  user.typeIn(wb.settings(), {5, 6}, "数学");
  user.typeIn(wb.settings(), {11, 2}, "第一次月考");
  user.typeIn(wb.settings(), {11, 3}, "120");
  user.typeIn(wb.settings(), {11, 4}, "100");
  for (int i = 0; i < 3; ++i) {
    user.typeIn(wb.raw(), {3 + i, 1}, std::to_string(i + 1));
    user.typeIn(wb.raw(), {3 + i, 2}, kNames[static_cast<std::size_t>(i)]);
  }
  wb.prompts->add(ScriptedAnswer::pressing(host::vbYes));
  clsInitialize().Initialize();

  EXPECT_EQ(wb.settings().Range("A11").Value(), Variant(1.0));
  EXPECT_EQ(wb.settings().Range("D2").Value(), Variant(1.0));
  EXPECT_EQ(wb.settings().Range("B2").Value(), Variant(3.0));
  EXPECT_EQ(wb.settings().Range("E11").Value(), Variant(0.8333));
  EXPECT_EQ(wb.raw().Range("A1").Value(), Variant("初一(1)班数学科成绩登记表"));
  EXPECT_EQ(wb.stats().Range("C2").Value(), Variant("第一次月考"));
  EXPECT_TRUE(wb.stats().Range("D2").Value().isEmpty());
  EXPECT_EQ(column(wb.converted(), 2, 3, 5), texts({"李四", "王五", "张三"}));
  EXPECT_EQ(wb.raw().Range("C3").Validation().Formula2(), "120");
  EXPECT_EQ(wb.raw().Range("C3").Validation().ErrorMessage(),
            "你输入的成绩，已经超出了你设定的有效范围【0 - 120】。请校正。");
  EXPECT_EQ(wb.testDropDown().List(), std::vector<std::string>{"第一次月考"});
  EXPECT_EQ(wb.prompts->transcript().size(), 4u);
}

}  // namespace
}  // namespace tallowin::setup
