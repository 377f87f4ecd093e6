#include "host/FileDialog.h"

#include <filesystem>
#include <stdexcept>

#include <fmt/format.h>

namespace tallowin::host {

std::optional<std::string> ScriptedFileDialog::openFile(const std::string& title, const std::string& filter) {
  if (answers_.empty()) {
    requests_.push_back({title, filter, std::nullopt, true});
    return std::nullopt;
  }
  std::optional<std::string> answer = std::move(answers_.front());
  answers_.pop_front();
  if (answer) {
    if (answer->empty()) {
      throw std::invalid_argument(fmt::format("脚本给文件对话框“{}”的答案是空路径：应为一个文件的路径，或取消", title));
    }
    answer = std::filesystem::absolute(std::filesystem::path(*answer)).lexically_normal().string();
  }
  requests_.push_back({title, filter, answer, false});
  return answer;
}

}  // namespace tallowin::host
