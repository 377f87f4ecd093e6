// The set-up commands as the workbook's menu macros reach them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "frame/MacroTable.h"
#include "frame/Registry.h"
#include "setup/Commands.h"
#include "setup/setup_workbook.h"

namespace tallowin::setup {
namespace {

TEST(SetupCommands, RegistersClearDataAndInitialize) {
  frame::Registry registry;
  registerCommands(registry);
  EXPECT_EQ(registry.entries(), (std::vector<std::pair<std::string, std::string>>{{"clsClearData", "ClearData"},
                                                                                  {"clsInitialize", "Initialize"}}));
}

TEST(SetupCommands, TheMenuMacrosRunThem) {
  struct MacroCase {
    const char* onAction;
    std::string firstPrompt;
  };
  const std::vector<MacroCase> cases{
      {"btnClearData_Click", "你要清空所有表中的数据，确定吗？"},
      {"btnInitialize_Click", "请将“设置”表中的“班级”、“科目”等信息填写好。"},
  };
  frame::Registry registry;
  registerCommands(registry);
  for (const MacroCase& c : cases) {
    SCOPED_TRACE(c.onAction);
    fixture::SetupWorkbook wb;  // empty: clearing is cancelled by default, auto-completing refused
    const frame::Macro* macro = frame::findMacro(c.onAction);
    ASSERT_NE(macro, nullptr);
    registry.call(std::string(frame::kProgIdPrefix) + std::string(macro->className), macro->method);
    ASSERT_EQ(wb.prompts->transcript().size(), 1u);
    EXPECT_EQ(wb.prompts->transcript()[0].prompt, c.firstPrompt);
  }
}

}  // namespace
}  // namespace tallowin::setup
