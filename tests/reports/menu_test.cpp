// The "报表打印" entries of the menu run their reports through the add-in.
#include <gtest/gtest.h>

#include <string>

#include "report_workbook.h"
#include "workbook/Macros.h"

namespace tallowin::reports {
namespace {

using host::ScriptedAnswer;

TEST(ReportMenu, EachEntryRunsItsReport) {
  struct Case {
    const char* caption;
    std::string_view activeSheet;  // where the report ends
    const char* firstPrompt;
  };
  const char* fit = "你需要将数据缩放到一张A4纸中吗？";
  for (const Case& c :
       {Case{"试卷分报表", layout::kReport, fit}, Case{"折算分报表", layout::kReport, fit},
        Case{"标准分报表", layout::kReport, fit}, Case{"学科名次报表", layout::kReport, fit},
        Case{"整体统计报表", layout::kOverallStatistics, fit},
        Case{"学生成长图", layout::kGrowthChart,
             "要打印全班学生，还是某个学生的成长图？打印全班学生请点【是】，打印某个学生请点【否】。"}}) {
    ReportWorkbook w(5, 2);
    workbook::installMacros(w.book);
    workbook::runOpeningMacro(w.book);
    // No to both questions; for the chart, No (one student) and no name.
    w.answer({ScriptedAnswer::pressing(host::vbNo)});
    if (c.activeSheet == layout::kGrowthChart)
      w.answer({ScriptedAnswer::typing("")});
    else
      w.answer({ScriptedAnswer::pressing(host::vbNo)});
    const host::CommandBarControl reports =
        w.app.CommandBars().ActiveMenuBar().Controls()("Tallowin(&B)").Controls()("报表打印");
    reports.Controls()(c.caption).Execute();
    EXPECT_EQ(w.app.ActiveSheet().Name(), c.activeSheet) << c.caption;
    ASSERT_FALSE(w.transcript().empty()) << c.caption;
    EXPECT_EQ(w.transcript().front().prompt, c.firstPrompt) << c.caption;
    EXPECT_TRUE(w.printer->jobs().empty()) << c.caption;
  }
}

}  // namespace
}  // namespace tallowin::reports
