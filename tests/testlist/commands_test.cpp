// The add-in component reaches the test-list commands by their class and
// method names, as the workbook's macros do.
#include <gtest/gtest.h>

#include "frame/MacroTable.h"
#include "testlist/Commands.h"
#include "testlist/test_list_workbook.h"

namespace tallowin::testlist {
namespace {

using namespace fixture;

TEST(TestListCommands, AreRegisteredUnderTheirNames) {
  frame::Registry registry;
  registerCommands(registry);
  EXPECT_EQ(registry.entries(), (std::vector<std::pair<std::string, std::string>>{
                                    {"clsAddTest", "AddTest"},
                                    {"clsAddTest", "AddTestOK"},
                                    {"clsAddTest", "DelTest"},
                                    {"clsDelStu", "DelStu"},
                                }));
  // Every macro of the menu that names one of these classes finds its method.
  for (const frame::Macro& macro : frame::kMacros) {
    if (macro.className == "clsAddTest" || macro.className == "clsDelStu") {
      EXPECT_TRUE(registry.has(macro.className, macro.method)) << macro.onAction;
    }
  }
}

TEST(TestListCommands, RunThroughTheRegistry) {
  frame::Registry registry;
  registerCommands(registry);
  TestListWorkbook wb;
  registry.call("Tallowin.clsAddTest", "AddTest");
  EXPECT_EQ(wb.settings().Range("C2").Value(), host::Variant(14.0));

  wb.prompts->add(host::ScriptedAnswer::pressing(host::vbOK));
  registry.call("Tallowin.clsAddTest", "AddTestOK");  // the row is still empty
  EXPECT_EQ(wb.prompts->transcript().back().prompt, "“考试名称”、“分制”和“折算分制”不能为空值或0值。");

  wb.prompts->add(host::ScriptedAnswer::typing("李四"));
  wb.prompts->add(host::ScriptedAnswer::pressing(host::vbOK));
  registry.call("Tallowin.clsDelStu", "DelStu");
  EXPECT_EQ(wb.prompts->transcript().back().title, "Tallowin");  // not found: no such name in the class
}

}  // namespace
}  // namespace tallowin::testlist
