#pragma once

#include <string>
#include <string_view>

#include "files/FileError.h"

namespace tallowin::files {

// The refusal of a source file: "无法读取文件“成绩.csv”：{problem}".
[[noreturn]] inline void failSource(std::string_view fileName, std::string_view problem) {
  throw FileError("无法读取文件“" + std::string(fileName) + "”：" + std::string(problem));
}

}  // namespace tallowin::files
