#pragma once

#include <array>
#include <string_view>

// The workbook's macros that the menu names (their OnAction texts) and the
// command each runs: one row per macro.
namespace tallowin::frame {

struct Macro {
  std::string_view onAction;
  std::string_view className;  // empty: a macro of the workbook itself
  std::string_view method;
};

inline constexpr std::array<Macro, 27> kMacros{{
    {"btnClearData_Click", "clsClearData", "ClearData"},
    {"btnInitialize_Click", "clsInitialize", "Initialize"},
    {"btnDelStu_Click", "clsDelStu", "DelStu"},
    {"xlshtset.btnAddTest_Click", "clsAddTest", "AddTest"},
    {"DelTest_Click", "clsAddTest", "DelTest"},
    {"btnImportData_Click", "clsImportData", "ImportData"},
    {"HideStu_Click", "clsQuickInput", "HideStu"},
    {"unHideStu_Click", "clsQuickInput", "unHideStu"},
    {"LockNameCol_Click", "clsQuickInput", "LockNameCol"},
    {"unLockNameCol_Click", "clsQuickInput", "unLockNameCol"},
    {"LightRow_Click", "clsQuickInput", "LightRow"},
    {"unLightRow_Click", "clsQuickInput", "unLightRow"},
    {"SpeakNum_Click", "clsQuickInput", "SpeakNum"},
    {"btnChkScore_Click", "clsChkScore", "ChkScore"},
    {"btnZSF_Click", "clsCalculate", "ZSF"},
    {"btnBZF_Click", "clsCalculate", "BZF"},
    {"cmdSort_Click", "clsOrder", "Order"},
    {"btnWholeAnalyse_Click", "clsWholeAnalyse", "WholeAnalyse"},
    {"btnChartK_Click", "clsChartK", "ChartK"},
    {"xlshtset.cmdAnalyseZX_Click", "clsZXAnalyse", "ZXAnalyse"},
    {"PrintSJF_Click", "clsPrintReport", "PrintSJF"},
    {"PrintZSF_Click", "clsPrintReport", "PrintZSF"},
    {"PrintBZF_Click", "clsPrintReport", "PrintBZF"},
    {"PrintXkmc_Click", "clsPrintReport", "PrintXkmc"},
    {"PrintZttj_Click", "clsPrintReport", "PrintZttj"},
    {"PrintChart_Click", "clsPrintReport", "PrintChart"},
    {"help", "", ""},
}};

// The row of a macro name, or nullptr when the table has none.
constexpr const Macro* findMacro(std::string_view onAction) {
  for (const Macro& macro : kMacros)
    if (macro.onAction == onAction) return &macro;
  return nullptr;
}

}  // namespace tallowin::frame
