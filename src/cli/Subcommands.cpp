#include "cli/Subcommands.h"

namespace tallowin::cli {

const std::vector<Subcommand>& subcommands() {
  static const std::vector<Subcommand> table{
      {"new",
       "新建一个班级成绩工作簿",
       "tallowin new 文件 [--force]\n  新建准备好的班级成绩工作簿；文件已存在时不覆盖，除非给出 --force。",
       {{"--force"}, {}},
       runNew},
      {"set",
       "像老师一样在单元格中输入",
       "tallowin set 文件 工作表!单元格=值 … [--r1c1] [--answer 回答]… [--host-version 版本]\n"
       "  依次激活工作表、选中单元格并输入值（数字、文字，或以 = 开头的公式，默认 A1 写法，--r1c1 为 R1C1 写法）。\n"
       "  受保护工作表中锁定的单元格会被拒绝；有效性警告像其他提示框一样用 --answer 回答。",
       {{"--r1c1"}, {"--answer", "--host-version"}},
       runSet},
      {"get",
       "打印单元格的值",
       "tallowin get 文件 工作表!区域 … [--json] [--formulas]\n"
       "  每行一行，单元格之间用制表符分隔；--json 按区域打印行的列表；--formulas 打印公式而不是值。",
       {{"--json", "--formulas"}, {}},
       runGet},
      {"run",
       "打开工作簿并运行宏",
       "tallowin run 文件 宏 … [--answer 回答]… [--transcript 文件] [--host-version 版本] [--no-save]\n"
       "  宏是菜单的宏名（如 btnChkScore_Click、xlshtset.btnAddTest_Click）或 类.方法（如 clsOneKey.OneKey）。\n"
       "  只有“确定”按钮的提示框自动确定；其他提示框依次取 --answer：ok、cancel、yes、no，输入框取任意文字（'' "
       "为空）。",
       {{"--no-save"}, {"--answer", "--transcript", "--host-version"}},
       runRun},
      {"inspect",
       "查看看不见的设置",
       "tallowin inspect 文件 [工作表] [--json]\n"
       "  每张工作表的保护（从不显示密码）、数据有效性、页面设置、隐藏的行、冻结窗格、选定区域、名称、控件和图表。",
       {{"--json"}, {}},
       runInspect},
      {"menu",
       "列出启动时建立的菜单",
       "tallowin menu [--host-version 版本] [--json]",
       {{"--json"}, {"--host-version"}},
       runMenu},
  };
  return table;
}

}  // namespace tallowin::cli
