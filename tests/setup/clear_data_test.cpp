// 软件初始化 (clsClearData.ClearData) on a small class workbook.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "setup/clsClearData.h"
#include "setup/setup_workbook.h"
#include "support/host_errors.h"

namespace tallowin::setup {
namespace {

using fixture::HostKind;
using fixture::SetupWorkbook;
using fixture::TestRow;
using host::PromptRecord;
using host::ScriptedAnswer;
using host::Variant;

constexpr const char* kConfirmPrompt = "你要清空所有表中的数据，确定吗？";
constexpr const char* kConfirmTitle = "确认清空所有数据";
constexpr const char* kDoneMessage =
    "所有数据都被清除了。填写好“设置”表和“试卷分”表后，就可以用“自动完成表格”功能填写其它各表。";

const std::vector<std::string> kNames{"张三", "李四", "王五", "赵六", "陈七"};
const std::vector<TestRow> kThreeTests{{"期中", 150, 100}, {"月考", 120, 100}, {"期末", 100, 100}};

PromptRecord confirmBox(std::string answer, bool defaulted = false) {
  return {host::BoxKind::MsgBox, kConfirmPrompt, kConfirmTitle, 305, "", std::move(answer), defaulted};
}
// The closing message, answered by its only button.
PromptRecord doneBox() { return {host::BoxKind::MsgBox, kDoneMessage, "Tallowin", 0, "", "ok", true}; }

struct ProtectionFlags {
  bool contents, drawingObjects, scenarios;
  bool formattingCells, formattingColumns, formattingRows, insertingColumns;
  bool operator==(const ProtectionFlags&) const = default;
};

ProtectionFlags flagsOf(const host::SheetProtection& p) {
  return {p.contents,
          p.drawingObjects,
          p.scenarios,
          p.allowFormattingCells,
          p.allowFormattingColumns,
          p.allowFormattingRows,
          p.allowInsertingColumns};
}

// The Settings sheet as protected by the add-in: the spreadsheet's defaults
// for contents and scenarios, drawing objects, nothing allowed.
constexpr ProtectionFlags kDrawingObjectsOnly{true, true, true, false, false, false, false};

// The group and item labels of the Overall Statistics sheet, A2 to B23 row by row.
std::vector<Variant> statisticLabels(host::Worksheet& stats) {
  std::vector<Variant> labels;
  for (int r = 2; r <= 23; ++r)
    for (int c = 1; c <= 2; ++c) labels.push_back(stats.Cells(r, c).Value());
  return labels;
}

// ---- Cancel ----

struct CancelCase {
  const char* name;
  std::optional<ScriptedAnswer> answer;  // none: the box answers its default button, Cancel
  PromptRecord expected;
};

TEST(ClearData, CancelLeavesEverySheetUntouched) {
  const std::vector<CancelCase> cases{
      {"Cancel", ScriptedAnswer::pressing(host::vbCancel), confirmBox("cancel")},
      {"closing the box", ScriptedAnswer::closing(), confirmBox("cancel")},
      {"Enter on the default button", std::nullopt, confirmBox("cancel", true)},
  };
  for (const CancelCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetupWorkbook wb;
    wb.usedTerm(kThreeTests, kNames);
    wb.protect();
    wb.raw().Select();
    const std::string before = fixture::describeWorkbook(wb.book);
    if (c.answer) wb.prompts->add(*c.answer);

    clsClearData().ClearData();

    EXPECT_EQ(fixture::describeWorkbook(wb.book), before);
    EXPECT_EQ(wb.prompts->transcript(), std::vector<PromptRecord>{c.expected});
    EXPECT_EQ(wb.app.ActiveSheet().Name(), "试卷分");
  }
}

// ---- a term with three tests ----

class ClearingThreeTests : public ::testing::Test {
 protected:
  void SetUp() override {
    wb.usedTerm(kThreeTests, kNames);
    // Marks that tell the rows and columns apart once some are deleted.
    wb.settings().Range("A13:K13").NumberFormat("0.000");
    wb.stats().Range("A1").Value("第一中学初二(3)班语文科成绩统计分析");
    wb.stats().Range("E3").NumberFormat("0.00%");
    wb.growth().Range("F1").Value("初二(3)班语文科学生成长图");
    wb.protect();
    chartBefore = fixture::describeSheet(wb.growth());
    statisticLabelsBefore = statisticLabels(wb.stats());
    wb.raw().Select();
    wb.prompts->add(ScriptedAnswer::pressing(host::vbOK));
    clsClearData().ClearData();
  }

  SetupWorkbook wb;
  std::string chartBefore;
  std::vector<Variant> statisticLabelsBefore;
};

TEST_F(ClearingThreeTests, ShowsTheConfirmationAndTheClosingMessage) {
  EXPECT_EQ(wb.prompts->transcript(), (std::vector<PromptRecord>{confirmBox("ok"), doneBox()}));
  EXPECT_EQ(wb.app.ActiveSheet().Name(), "设置");
}

TEST_F(ClearingThreeTests, EmptiesTheHeaderFieldsAndKeepsTheLastTestRowAsTest1) {
  host::Worksheet& s = wb.settings();
  for (const char* field : {"B5", "D5", "F5", "H5", "J5"}) EXPECT_TRUE(s.Range(field).Value().isEmpty()) << field;
  EXPECT_EQ(s.Range("A11").Value(), Variant(1.0));
  for (int c = 2; c <= 11; ++c) EXPECT_TRUE(s.Cells(11, c).Value().isEmpty()) << c;
  for (int r = 12; r <= 14; ++r) EXPECT_TRUE(s.Cells(r, 1).Value().isEmpty()) << r;
  // Row 11 is the former row 13, with its formats.
  EXPECT_EQ(s.Range("A11").NumberFormat(), "0.000");
  EXPECT_EQ(s.Range("A12").NumberFormat(), "General");
  EXPECT_EQ(s.Range("K11").Borders(host::xlEdgeBottom).Weight(), host::xlMedium);
  // Labels, the count and the marker stay; the count follows the emptied class list.
  EXPECT_EQ(s.Range("A10").Value(), Variant("序号"));
  EXPECT_EQ(s.Range("C5").Value(), Variant("班级："));
  EXPECT_EQ(s.Range("B2").Formula(), "=COUNTA(试卷分!B3:B999)");
  EXPECT_EQ(s.Range("B2").Value(), Variant(0.0));
  EXPECT_EQ(s.Range("G2").Value(), Variant("2k3"));
}

TEST_F(ClearingThreeTests, MakesTheOneTestLeftTheCurrentTestWithNothingPending) {
  host::Worksheet& s = wb.settings();
  EXPECT_EQ(s.Range("D2").Value(), Variant(1.0));
  EXPECT_TRUE(s.Range("C2").Value().isEmpty());
  EXPECT_FALSE(wb.confirmButton().Visible());
  EXPECT_EQ(wb.testDropDown().ListFillRange(), "$B$11");
  EXPECT_EQ(wb.testDropDown().List().size(), 1u);
}

TEST_F(ClearingThreeTests, ProtectsTheSettingsSheetAgain) {
  EXPECT_EQ(flagsOf(wb.settings().protection()), kDrawingObjectsOnly);
  EXPECT_TRUE(wb.settings().protection().password.matches(wb.sheetPassword()));
  // The teacher types into the unlocked cells of the protected sheet; the numbers are locked.
  EXPECT_EQ(host::errorNumber([&] { wb.settings().Range("A11").Value(2); }), host::kRefused);
  EXPECT_EQ(host::errorNumber([&] { wb.settings().Range("B11").Value("期中"); }), 0);
}

TEST_F(ClearingThreeTests, EmptiesTheRawScoreSheetButItsHeadingsAndRules) {
  host::Worksheet& raw = wb.raw();
  EXPECT_EQ(raw.Range("A2").Value(), Variant("学号"));
  EXPECT_EQ(raw.Range("B2").Value(), Variant("姓名"));
  EXPECT_TRUE(raw.Range("A1").Value().isEmpty());
  for (int c = 3; c <= 5; ++c) EXPECT_TRUE(raw.Cells(2, c).Value().isEmpty()) << c;
  for (int r = 3; r <= 7; ++r)
    for (int c = 1; c <= 5; ++c) EXPECT_TRUE(raw.Cells(r, c).Value().isEmpty()) << r << "," << c;
  EXPECT_EQ(raw.Range("C3").NumberFormat(), "0.0");
  EXPECT_EQ(raw.validations().rules().size(), 3u);
}

TEST_F(ClearingThreeTests, EmptiesTheOtherScoreSheetsAndKeepsTheirFormats) {
  for (host::Worksheet* sheet : {&wb.converted(), &wb.standard(), &wb.ranks()}) {
    SCOPED_TRACE(sheet->Name());
    EXPECT_TRUE(fixture::holdsNoValues(*sheet));
    EXPECT_TRUE(sheet->Range("A2").Font().Bold());
  }
}

TEST_F(ClearingThreeTests, KeepsOneTestColumnOfTheOverallStatistics) {
  host::Worksheet& stats = wb.stats();
  EXPECT_EQ(stats.Range("A1").Value(), Variant("第一中学初二(3)班语文科成绩统计分析"));
  // The two label columns stay as the prepared workbook wrote them.
  EXPECT_EQ(statisticLabels(stats), statisticLabelsBefore);
  const std::vector<std::pair<const char*, const char*>> someLabels{
      {"A2", "类别"}, {"B2", "项目"}, {"A3", "基本情况"}, {"B3", "参考人数"}, {"A10", "分段人数"}, {"B23", "特低分"}};
  for (const auto& [cell, label] : someLabels) EXPECT_EQ(stats.Range(cell).Value(), Variant(label)) << cell;
  for (int r = 1; r <= 23; ++r)
    for (int c = 3; c <= 5; ++c) EXPECT_TRUE(stats.Cells(r, c).Value().isEmpty()) << r << "," << c;
  // Columns C and D are gone: the former column E is column C.
  EXPECT_EQ(stats.Range("C3").NumberFormat(), "0.00%");
  EXPECT_EQ(stats.Range("E3").NumberFormat(), "General");
  // The statistics cells the add-in writes stay unlocked.
  EXPECT_FALSE(stats.Range("C2").Locked());
  EXPECT_FALSE(stats.Range("C23").Locked());
}

TEST_F(ClearingThreeTests, WipesTheReportSheetAndLeavesTheGrowthChartAlone) {
  EXPECT_FALSE(wb.report().engine().usedArea().has_value());
  EXPECT_FALSE(wb.report().Range("A1").Font().Bold());
  EXPECT_EQ(wb.report().Range("B3").NumberFormat(), "General");
  EXPECT_EQ(fixture::describeSheet(wb.growth()), chartBefore);
}

// ---- the count of tests ----

struct CountCase {
  const char* name;
  std::vector<std::optional<int>> numbers;   // column A of rows 11 to 14 before
  std::vector<std::optional<int>> expected;  // and after
  int deleted;                               // rows of the list and statistics columns removed
};

TEST(ClearData, DeletesTheTestRowsAndColumnsOfTheCountedTestsOnly) {
  const std::vector<CountCase> cases{
      {"one test", {1, {}, {}, {}}, {1, {}, {}, {}}, 0},
      {"an empty A11", {{}, {}, {}, {}}, {{}, {}, {}, {}}, 0},
      {"an empty A11 above numbered rows", {{}, 2, 3, {}}, {{}, 2, 3, {}}, 0},
      {"a gap ends the count", {1, 2, {}, 4}, {1, {}, 4, {}}, 1},
      {"three tests", {1, 2, 3, {}}, {1, {}, {}, {}}, 2},
      {"four tests", {1, 2, 3, 4}, {1, {}, {}, {}}, 3},
  };
  const std::vector<std::string> formats{"0", "0.0", "0.00", "0.000"};
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetupWorkbook wb;
    wb.header("初二(3)班", "语文");
    for (int i = 0; i < 4; ++i) {
      const int row = 11 + i;
      if (c.numbers[static_cast<std::size_t>(i)])
        wb.settings().Cells(row, 1).Value(*c.numbers[static_cast<std::size_t>(i)]);
      else
        wb.settings().Cells(row, 1).ClearContents();  // the prepared workbook numbers test 1's row
      wb.settings().Cells(row, 2).Value("第" + std::to_string(i + 1) + "次");
      wb.settings().Cells(row, 1).NumberFormat(formats[static_cast<std::size_t>(i)]);
      wb.stats().Cells(2, 3 + i).Value("第" + std::to_string(i + 1) + "次");
      wb.stats().Cells(3, 3 + i).NumberFormat(formats[static_cast<std::size_t>(i)]);
    }
    wb.protect();
    wb.prompts->add(ScriptedAnswer::pressing(host::vbOK));

    clsClearData().ClearData();

    for (int i = 0; i < 4; ++i) {
      const int row = 11 + i;
      const std::optional<int>& number = c.expected[static_cast<std::size_t>(i)];
      EXPECT_EQ(wb.settings().Cells(row, 1).Value(), number ? Variant(static_cast<double>(*number)) : Variant())
          << "A" << row;
      for (int col = 2; col <= 11; ++col) EXPECT_TRUE(wb.settings().Cells(row, col).Value().isEmpty()) << row;
    }
    EXPECT_EQ(wb.settings().Range("A11").NumberFormat(), formats[static_cast<std::size_t>(c.deleted)]);
    EXPECT_EQ(wb.stats().Range("C3").NumberFormat(), formats[static_cast<std::size_t>(c.deleted)]);
    for (int col = 3; col <= 6; ++col) EXPECT_TRUE(wb.stats().Cells(2, col).Value().isEmpty()) << col;
    EXPECT_EQ(wb.settings().Range("D2").Value(), Variant(1.0));
    EXPECT_EQ(wb.testDropDown().ListFillRange(), "$B$11");
  }
}

// ---- a test added and not yet confirmed ----

TEST(ClearData, DropsAPendingTest) {
  SetupWorkbook wb;
  wb.usedTerm(kThreeTests, kNames);
  wb.settings().Range("A14").Value(4);  // the row that adding a test opened
  wb.settings().Range("C2").Value(14);
  wb.confirmButton().Visible(true);
  wb.protect();
  wb.prompts->add(ScriptedAnswer::pressing(host::vbOK));

  clsClearData().ClearData();

  EXPECT_EQ(wb.settings().Range("A11").Value(), Variant(1.0));
  for (int r = 12; r <= 14; ++r) EXPECT_TRUE(wb.settings().Cells(r, 1).Value().isEmpty()) << r;
  EXPECT_TRUE(wb.settings().Range("C2").Value().isEmpty());
  EXPECT_EQ(wb.settings().Range("D2").Value(), Variant(1.0));
  EXPECT_FALSE(wb.confirmButton().Visible());
  EXPECT_EQ(wb.testDropDown().ListFillRange(), "$B$11");
}

// ---- the host-version marker ----

struct MarkerCase {
  HostKind host;
  const char* marker;
  ProtectionFlags statistics;
};

TEST(ClearData, ProtectsTheOverallStatisticsAsTheMarkerSays) {
  const std::vector<MarkerCase> cases{
      {HostKind::Host2000, "2k", kDrawingObjectsOnly},
      {HostKind::Host2003, "2k3", {true, true, true, true, true, true, true}},
  };
  for (const MarkerCase& c : cases) {
    SCOPED_TRACE(c.marker);
    SetupWorkbook wb(c.host);
    ASSERT_EQ(wb.settings().Range("G2").Value(), Variant(c.marker));
    wb.usedTerm(kThreeTests, kNames);
    wb.protect();
    wb.prompts->add(ScriptedAnswer::pressing(host::vbOK));

    clsClearData().ClearData();

    EXPECT_EQ(flagsOf(wb.stats().protection()), c.statistics);
    EXPECT_TRUE(wb.stats().protection().password.matches(wb.sheetPassword()));
    EXPECT_EQ(flagsOf(wb.settings().protection()), kDrawingObjectsOnly);
    EXPECT_EQ(wb.prompts->transcript(), (std::vector<PromptRecord>{confirmBox("ok"), doneBox()}));
  }
}

// ---- a host failure ends the command at its step ----

TEST(ClearData, AStatisticsSheetProtectedWithAnotherPasswordEndsTheCommandThere) {
  SetupWorkbook wb;
  wb.usedTerm(kThreeTests, kNames);
  wb.protect();
  wb.stats().Unprotect(wb.sheetPassword());
  wb.stats().Protect({.Password = "另一个密码"});
  const std::string statsBefore = fixture::describeSheet(wb.stats());
  wb.prompts->add(ScriptedAnswer::pressing(host::vbOK));

  EXPECT_EQ(host::errorNumber([] { clsClearData().ClearData(); }), host::kRefused);

  // What was done before stays done; nothing after it ran.
  EXPECT_EQ(wb.settings().Range("A11").Value(), Variant(1.0));
  EXPECT_TRUE(wb.settings().Range("D5").Value().isEmpty());
  EXPECT_TRUE(wb.settings().ProtectContents());
  EXPECT_TRUE(fixture::holdsNoValues(wb.ranks()));
  EXPECT_EQ(fixture::describeSheet(wb.stats()), statsBefore);
  EXPECT_EQ(wb.report().Range("A1").Value(), Variant("跟踪对比分析"));
  EXPECT_EQ(wb.prompts->transcript(), std::vector<PromptRecord>{confirmBox("ok")});
}

}  // namespace
}  // namespace tallowin::setup
