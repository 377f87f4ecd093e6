#pragma once

#include <string_view>

#include "host/Host.h"

namespace tallowin::workbook {

// Told once, when objects a class workbook needs were lost and are put back.
inline constexpr std::string_view kObjectsRestoredMessage =
    "这个工作簿中的下拉框、按钮或成长图丢失了（可能被其他程序另存过），已按原样重新放好，请保存工作簿。";

// Puts back, at a class workbook's opening, the objects its commands need
// and the workbook lacks, each as the prepared workbook places it:
// - the button "一键分析", which workbooks made by an earlier Tallowin lack:
//   added silently, the saved state kept (the teacher changed nothing);
// - the test drop-down, the confirm button, the growth chart and its list
//   box and scroll bar, which a program that does not keep form controls
//   and charts drops on saving: made again from the workbook's tests and
//   students, the sheets protected again, the teacher told once, and the
//   workbook left changed, so saving keeps them.
// A workbook that has them all is left as it is.
void restoreMissingObjects(host::Workbook& book);

}  // namespace tallowin::workbook
