#include "pdf_tools.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <regex>
#include <string>
#include <system_error>

#include "print/LeakSuppressions.h"

extern char** environ;

TALLOWIN_PRINT_LEAK_SUPPRESSIONS()

namespace tallowin::print::testing {

std::string runTool(const std::vector<std::string>& argv) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  std::string out;
  if (spawned == 0) {
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
    int status = 0;
    waitpid(pid, &status, 0);
  }
  close(pipeFds[0]);
  return out;
}

std::string pageText(const std::filesystem::path& pdf, int page) {
  const std::string n = std::to_string(page);
  return runTool({"pdftotext", "-layout", "-f", n, "-l", n, pdf.string(), "-"});
}

int pageCount(const std::filesystem::path& pdf) {
  std::smatch match;
  const std::string info = runTool({"pdfinfo", pdf.string()});
  static const std::regex pages(R"(Pages:\s+(\d+))");
  return std::regex_search(info, match, pages) ? std::stoi(match[1]) : -1;
}

std::string pageSize(const std::filesystem::path& pdf, int page) {
  const std::string n = std::to_string(page);
  const std::string info = runTool({"pdfinfo", "-f", n, "-l", n, pdf.string()});
  static const std::regex size(R"(Page\s+\d+\s+size:\s+([0-9.]+ x [0-9.]+))");
  std::smatch match;
  return std::regex_search(info, match, size) ? match[1].str() : std::string();
}

namespace {

// The folder of this test process, removed when it ends: two runs at once
// (tests side by side, another build's tests) never share a folder.
const std::filesystem::path& processFolder() {
  static const struct Folder {
    std::filesystem::path path =
        std::filesystem::path(::testing::TempDir()) / ("tallowin_print_" + std::to_string(::getpid()));
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  } folder;
  return folder.path;
}

}  // namespace

std::filesystem::path freshFolder() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  std::replace(name.begin(), name.end(), '/', '_');
  const std::filesystem::path folder = processFolder() / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

std::vector<std::string> filesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tallowin::print::testing
