#include "workbook/Manual.h"

#include <string>

#include "host/Host.h"

namespace tallowin::workbook {
namespace {

constexpr const char* kManualText =
    "Tallowin 的使用手册在程序文件夹的 docs/manual/README.md 中，可用任何文本编辑器或浏览器打开。\n"
    "\n"
    "一个学期的工作：\n"
    "1. “软件初始化”清空工作簿；\n"
    "2. 在“设置”表填写班级信息和第一次考试，在“试卷分”表填写学号和姓名；\n"
    "3. “自动完成表格”写好各表的标题和名单；\n"
    "4. 录入或“导入成绩...”，再“分数校验”；\n"
    "5. “计算折算分”“计算标准分”“学科名次”“整体统计分析”“学生成长图”，或点“设置”表的“一键分析”按钮一次做完；\n"
    "6. 下一次考试先“增加考试”，填好这一行后点“确定”；\n"
    "7. “跟踪对比分析”比较两次考试，“报表打印”打印各表。";

}  // namespace

void showManual() { host::MsgBox(kManualText, host::vbInformation, std::string(kManualTitle)); }

}  // namespace tallowin::workbook
