#pragma once

#include <array>
#include <string_view>

#include "frame/MacroTable.h"

// The add-in's menu "Tallowin(&B)", one row per entry in menu order. An
// entry numbered "n.m" belongs to pop-up n, the pop-up row just above it;
// every other entry goes straight under the menu. Each button's OnAction
// names a workbook macro of the macro table.
namespace tallowin::frame {

inline constexpr std::string_view kMenuCaption = "Tallowin(&B)";

enum class MenuKind { Button, Popup };

struct MenuItem {
  std::string_view number;  // "7", "7.1"
  MenuKind kind;
  std::string_view caption;
  std::string_view onAction;  // empty for a pop-up
  int faceId;                 // 0: no icon set
  bool beginGroup;            // a separator line above the entry
};

inline constexpr std::array<MenuItem, 29> kMenu{{
    {"1", MenuKind::Button, "软件初始化", "btnClearData_Click", 2901, false},
    {"2", MenuKind::Button, "自动完成表格", "btnInitialize_Click", 0, false},
    {"3", MenuKind::Button, "删除个别学生", "btnDelStu_Click", 1088, true},
    {"4", MenuKind::Button, "增加考试", "xlshtset.btnAddTest_Click", 0, true},
    {"5", MenuKind::Button, "删除某次考试", "DelTest_Click", 0, false},
    {"6", MenuKind::Button, "导入成绩...", "btnImportData_Click", 585, true},
    {"7", MenuKind::Popup, "快速录入成绩", "", 0, false},
    {"7.1", MenuKind::Button, "输入一个隐藏一个", "HideStu_Click", 293, false},
    {"7.2", MenuKind::Button, "取消隐藏", "unHideStu_Click", 0, false},
    {"7.3", MenuKind::Button, "锁定姓名列", "LockNameCol_Click", 893, true},
    {"7.4", MenuKind::Button, "解锁姓名列", "unLockNameCol_Click", 0, false},
    {"7.5", MenuKind::Button, "高亮显示行", "LightRow_Click", 343, true},
    {"7.6", MenuKind::Button, "取消高亮显示行", "unLightRow_Click", 0, false},
    {"7.7", MenuKind::Button, "语音键盘输入...", "SpeakNum_Click", 68, true},
    {"8", MenuKind::Button, "分数校验", "btnChkScore_Click", 0, true},
    {"9", MenuKind::Button, "计算折算分", "btnZSF_Click", 0, false},
    {"10", MenuKind::Button, "计算标准分", "btnBZF_Click", 0, false},
    {"11", MenuKind::Button, "学科名次", "cmdSort_Click", 0, false},
    {"12", MenuKind::Button, "整体统计分析", "btnWholeAnalyse_Click", 0, false},
    {"13", MenuKind::Button, "学生成长图", "btnChartK_Click", 422, false},
    {"14", MenuKind::Button, "跟踪对比分析", "xlshtset.cmdAnalyseZX_Click", 0, true},
    {"15", MenuKind::Popup, "报表打印", "", 0, true},
    {"15.1", MenuKind::Button, "试卷分报表", "PrintSJF_Click", 0, false},
    {"15.2", MenuKind::Button, "折算分报表", "PrintZSF_Click", 0, false},
    {"15.3", MenuKind::Button, "标准分报表", "PrintBZF_Click", 0, false},
    {"15.4", MenuKind::Button, "学科名次报表", "PrintXkmc_Click", 0, false},
    {"15.5", MenuKind::Button, "整体统计报表", "PrintZttj_Click", 0, false},
    {"15.6", MenuKind::Button, "学生成长图", "PrintChart_Click", 0, false},
    {"16", MenuKind::Button, "使用手册", "help", 983, false},
}};

// True for an entry of a pop-up ("7.1"), false for one straight under the menu.
constexpr bool inPopup(const MenuItem& item) { return item.number.find('.') != std::string_view::npos; }

constexpr bool namesAMacro(const MenuItem& item) {
  for (const Macro& macro : kMacros)
    if (macro.onAction == item.onAction) return true;
  return false;
}

// The table's own rules, checked when it is compiled: an entry "n.m" follows
// pop-up n or another entry of it, a pop-up has no OnAction and sits under
// the menu, and every button names a macro of the macro table.
constexpr bool menuIsWellFormed() {
  std::string_view popup;  // the number of the pop-up open above, if any
  for (const MenuItem& item : kMenu) {
    if (item.kind == MenuKind::Popup) {
      if (inPopup(item) || !item.onAction.empty()) return false;
      popup = item.number;
      continue;
    }
    if (!namesAMacro(item)) return false;
    if (!inPopup(item)) {
      popup = {};
      continue;
    }
    const std::string_view owner = item.number.substr(0, item.number.find('.'));
    if (popup.empty() || owner != popup) return false;
  }
  return true;
}
static_assert(menuIsWellFormed());

}  // namespace tallowin::frame
