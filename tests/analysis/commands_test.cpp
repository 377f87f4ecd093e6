// The analysis commands as the workbook's macros reach them: by class and
// method name through the add-in component.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "analysis/Commands.h"
#include "analysis_workbook.h"
#include "frame/MacroTable.h"

namespace tallowin::analysis {
namespace {

TEST(AnalysisCommands, EveryEntryPointIsRegistered) {
  frame::Registry registry;
  registerCommands(registry);
  const std::vector<std::pair<std::string, std::string>> expected{{"clsChangeData", "ChangeData"},
                                                                  {"clsChartK", "ChartK"},
                                                                  {"clsWholeAnalyse", "WholeAnalyse"},
                                                                  {"clsZXAnalyse", "ZXAnalyse"}};
  EXPECT_EQ(registry.entries(), expected);
  // The menu's macros name the same classes and methods.
  for (const char* onAction : {"btnWholeAnalyse_Click", "btnChartK_Click", "xlshtset.cmdAnalyseZX_Click"}) {
    const frame::Macro* macro = frame::findMacro(onAction);
    ASSERT_NE(macro, nullptr) << onAction;
    EXPECT_TRUE(registry.has(macro->className, macro->method)) << onAction;
  }
}

TEST(AnalysisCommands, CalledByName) {
  fixture::AnalysisWorkbook wb;
  wb.marks(wb.raw(), 1, {"90", "75", "60"});
  frame::Registry registry;
  registerCommands(registry);
  registry.call("Tallowin.clsWholeAnalyse", "WholeAnalyse");
  EXPECT_EQ(wb.stats().Range("C6").Value(), host::Variant(75.0));
  registry.call("Tallowin.clsChartK", "ChartK");
  EXPECT_EQ(wb.chart().SeriesCollection(1).evaluatedValues(), (std::vector<std::optional<double>>{90}));
}

}  // namespace
}  // namespace tallowin::analysis
