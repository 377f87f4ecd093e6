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
       "  宏是菜单的宏名（如 btnChkScore_Click、xlshtset.btnAddTest_Click）、类.方法（如 clsOneKey.OneKey），\n"
       "  或菜单项的标题（如 增加考试、计算折算分，带不带 & 都可以），标题在菜单中只出现一次时。\n"
       "  只有“确定”按钮的提示框自动确定；其他提示框依次取 --answer：ok、cancel、yes、no，输入框取任意文字（'' "
       "为空）。\n"
       "  宏打印的页在运行结束时写成一个 PDF 文件，默认放在工作簿旁边的“打印”文件夹中（设置 PrintTarget 可改）；\n"
       "  --print-to 文件夹或打印机名 改为打印到该文件夹或该打印机。",
       {{"--no-save"}, {"--answer", "--transcript", "--host-version", "--print-to"}},
       runRun},
      {"control",
       "像老师用鼠标那样操作工作表上的控件",
       "tallowin control 文件 控件名 (--click | --value 值) [--answer 回答]… [--transcript 文件] [--host-version "
       "版本]\n"
       "  --click 单击按钮（如 btnAddTestOK，确定刚增加的考试）；--value 选定下拉列表或列表框的第几项（从 1 起）\n"
       "  或设定滚动条的值，控件的链接单元格和宏随之改变：tallowin control 班级.xlsx \"Drop Down 12\" --value 1\n"
       "  把第 1 次考试设为当前考试。控件名见 tallowin inspect。然后保存工作簿。",
       {{"--click"}, {"--value", "--answer", "--transcript", "--host-version", "--print-to"}},
       runControl},
      {"sheet",
       "像在工作表标签上那样改名或删除工作表",
       "tallowin sheet 文件 (--rename 原名 新名 | --delete 名称) [--answer 回答]… [--transcript 文件] [--host-version "
       "版本]\n"
       "  工作簿的事件照常运行：程序必需的工作表改名后名称会被改回；删除必需的工作表时显示提示并关闭工作簿，不保存。",
       {{}, {"--rename", "--delete", "--answer", "--transcript", "--host-version"}},
       runSheet},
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
      {"print",
       "按页面设置打印一张工作表",
       "tallowin print 文件 工作表 [--out 文件.pdf | --print-to 文件夹或打印机名]\n"
       "  按工作表现有的页面设置打印（不运行宏，不改动工作簿）：--out 写成这个 PDF 文件；\n"
       "  否则打印到 --print-to 或设置 PrintTarget 指定的地方，默认是工作簿旁边的“打印”文件夹，\n"
       "  文件名为 工作表_日期-时间.pdf。",
       {{}, {"--out", "--print-to"}},
       runPrint},
      {"import",
       "从其他工作簿导入一次考试的成绩",
       "tallowin import 文件 --from 源文件 [--sheet 工作表] [--title-row 行] --name-col 列 --mark-col 列 [--answer "
       "yes|no] "
       "[--preview]\n"
       "  像老师在“导入成绩”对话框中那样，把源文件（.xlsx、.xls、.csv、.ods）中的成绩按姓名导入到当前考试，然后保存。\n"
       "  --sheet 默认第一张工作表；--title-row 是标题所在行，默认 2，0 表示没有标题行；--name-col 和 --mark-col\n"
       "  写成列表中显示的文字：有标题行时是标题（如 姓名、语文），没有时是“列A”“列B”这样的列名。\n"
       "  --answer 回答“你确实要将成绩导入到……吗？”；--preview 不写入任何内容，逐个学生列出当前成绩、将导入的成绩\n"
       "  和标记（源中无此人、源中重名、仅在去掉空格或全角字符后相同）。",
       {{"--preview"}, {"--from", "--sheet", "--title-row", "--name-col", "--mark-col", "--answer"}},
       runImport},
      {"voice",
       "语音键盘：逐个学生输入成绩",
       "tallowin voice 文件 [--from-student 第几个或姓名] [--two-digit] [--no-key-sounds] [--read-names] [--keys 按键] "
       "[--answer 回答]… [--host-version 版本]\n"
       "  从第一个学生（或 --from-student 给出的学生，如 --from-student 20、--from-student 张三）开始，\n"
       "  把成绩依次输入当前考试的“试卷分”列：每个按键读出声音，回车确定并换到下一个学生；\n"
       "  --two-digit 每个成绩两位数，免敲回车；--no-key-sounds 不读按键；--read-names 读出学生姓名。\n"
       "  按 Esc 关闭并保存工作簿。--keys 代替键盘给出按键（\\n 为回车，\\e 为 Esc）；\n"
       "  每个写入的成绩随即记入工作簿旁的隐藏文件 .~tallowin-voice.文件名.journal，保存成功后删除；\n"
       "  保存被拒绝（文件在此期间被其他程序改动）时，重新读取文件并补录这些成绩后再保存；\n"
       "  上次被中断而留下的成绩，打开时询问是否补录（--answer yes/no 回答）。\n"
       "  环境变量 TALLOWIN_SOUND=off 时不出声。",
       {{"--two-digit", "--no-key-sounds", "--read-names"}, {"--from-student", "--keys", "--answer", "--host-version"}},
       runVoice},
  };
  return table;
}

}  // namespace tallowin::cli
