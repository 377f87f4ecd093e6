#pragma once

#include <string>
#include <string_view>

#include "files/FileError.h"

namespace tallowin::files::xlsx {

// The refusal of a workbook file that cannot be read:
// "无法读取工作簿“班级.xlsx”：{problem}".
[[noreturn]] inline void failRead(std::string_view fileName, std::string_view problem) {
  throw FileError("无法读取工作簿“" + std::string(fileName) + "”：" + std::string(problem));
}

// The refusal to write a workbook: "无法保存工作簿“班级.xlsx”：{problem}".
[[noreturn]] inline void failWrite(std::string_view bookName, std::string_view problem) {
  throw FileError("无法保存工作簿“" + std::string(bookName) + "”：" + std::string(problem));
}

}  // namespace tallowin::files::xlsx
