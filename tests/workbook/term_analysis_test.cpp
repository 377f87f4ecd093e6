// A whole term's analysis on the prepared workbook through the menu, the
// button and the sheets, as the teacher works: three tests entered, one-key
// analysis after each, the first test compared with the third, and the
// growth chart switched between the three score sheets.
#include <gtest/gtest.h>

#include "host/Chart.h"
#include "support/class_workbook.h"
#include "support/host_settings.h"
#include "workbook/AddIn.h"
#include "workbook/Macros.h"

namespace tallowin::workbooktest {
namespace {

using testing::ClassWorkbook;

using host::ScriptedAnswer;
using host::Variant;

class TermAnalysis : public ::testing::Test {
 protected:
  void SetUp() override {
    workbook::installMacros(w.book);
    workbook::runOpeningMacro(w.book);
  }
  void click(std::string_view caption) {
    w.app.CommandBars().ActiveMenuBar().Controls()("Tallowin(&B)").Controls()(caption).Execute();
  }
  void testRow(int row, const char* name) {
    for (auto [col, text] : {std::pair{2, name}, {3, "150"}, {4, "100"}}) w.user.typeIn(w.settings(), {row, col}, text);
    const char* bands[] = {"135", "120", "105", "90", "60", "45"};
    for (int i = 0; i < 6; ++i) w.user.typeIn(w.settings(), {row, 6 + i}, bands[i]);
  }
  void marks(int col, std::initializer_list<int> values) {
    int row = 3;
    for (int mark : values) w.user.typeIn(w.raw(), {row++, col}, std::to_string(mark));
  }
  void oneKey() {
    w.prompts->add(ScriptedAnswer::pressing(host::vbYes));
    workbook::addIn().call("Tallowin.clsOneKey", "OneKey");
  }
  std::vector<std::optional<double>> chartValues() {
    return w.sheet("成长图").ChartObjects("图表 2").Chart().SeriesCollection(1).evaluatedValues();
  }

  ClassWorkbook w;
};

TEST_F(TermAnalysis, ThreeTestsAnalysedComparedAndCharted) {
  w.user.typeIn(w.settings(), {5, 4}, "初一（3）班");
  w.user.typeIn(w.settings(), {5, 6}, "语文");
  testRow(11, "第一次月考");
  w.typeClassList({"张三", "李四", "王五", "赵六", "孙七"});
  w.prompts->add(ScriptedAnswer::pressing(host::vbNo));
  click("自动完成表格");

  marks(3, {60, 90, 120, 135, 150});
  oneKey();
  host::Worksheet& stats = w.sheet("整体统计");
  EXPECT_EQ(stats.Range("C3").Value(), Variant(5.0));                // students with a mark
  EXPECT_EQ(w.sheet("学科名次").Range("D7").Value(), Variant(1.0));  // 孙七, 150, first
  EXPECT_EQ(w.sheet("折算分").Range("C4").Value(), Variant(60.0));   // 90 of 150 is 60 of 100

  for (auto [row, name] : {std::pair{12, "期中考试"}, {13, "第二次月考"}}) {
    click("增加考试");
    testRow(row, name);
    w.settings().Control("btnAddTestOK").userClick();
  }
  // Filled in once both tests exist, then analysed one after the other.
  EXPECT_EQ(w.settings().Range("D2").Value(), Variant(3.0));
  marks(5, {75, 105, 120, 135, 90});
  oneKey();
  EXPECT_EQ(stats.Range("E3").Value(), Variant(5.0));
  EXPECT_EQ(w.sheet("学科名次").Range("H7").Value(), Variant(4.0));  // 孙七 fell to fourth

  // The first test compared with the third, on the raw scores.
  for (const char* answer : {"1", "1"}) w.prompts->add(ScriptedAnswer::typing(answer));
  w.prompts->add(ScriptedAnswer::pressing(host::vbNo));  // not fitted to one page
  w.prompts->add(ScriptedAnswer::pressing(host::vbNo));  // not printed now
  click("跟踪对比分析");
  host::Worksheet& report = w.sheet("报表");
  int found = 0;
  for (int row = 1; row <= 30; ++row)
    if (report.Cells(row, 2).Value() == Variant("孙七")) {
      ++found;
      EXPECT_EQ(report.Cells(row, 3).Value(), Variant(150.0));
      EXPECT_EQ(report.Cells(row, 5).Value(), Variant(90.0));
      EXPECT_EQ(report.Cells(row, 7).Value(), Variant(-60.0));
    }
  EXPECT_EQ(found, 1);

  // The growth chart follows the picked student and the chosen score sheet.
  w.sheet("成长图").Shapes()("Scroll Bar 1").userSetValue(2);  // 李四
  EXPECT_EQ(chartValues(), (std::vector<std::optional<double>>{90.0, std::nullopt, 105.0}));
  w.user.typeIn(w.sheet("成长图"), {29, 2}, "折算分");
  EXPECT_EQ(chartValues(), (std::vector<std::optional<double>>{60.0, std::nullopt, 70.0}));
  w.user.typeIn(w.sheet("成长图"), {29, 2}, "标准分");
  const auto standard = chartValues();
  ASSERT_EQ(standard.size(), 3u);
  EXPECT_EQ(standard[0], w.sheet("标准分").Range("C4").Value().asNumber());
  for (const host::PromptRecord& box : w.prompts->transcript()) EXPECT_NE(box.flags, host::vbCritical) << box.prompt;
}

}  // namespace
}  // namespace tallowin::workbooktest
