// The built tallowin command run as a script runs it: a subprocess in a
// folder of the test's, its output and exit status captured.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace tallowin::clitest {

namespace fs = std::filesystem;

struct ProcessResult {
  int status = -1;  // the exit status; -1 when it could not start or did not exit
  std::string out;
  std::string err;
};

inline std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// This process's environment with each NAME=value of `overrides` in place
// of the variable of that name.
inline std::vector<std::string> environmentWith(const std::vector<std::string>& overrides) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry(*e);
    const bool replaced = std::any_of(overrides.begin(), overrides.end(), [&](const std::string& o) {
      const std::string_view name = std::string_view(o).substr(0, o.find('=') + 1);
      return entry.substr(0, name.size()) == name;
    });
    if (!replaced) env.emplace_back(entry);
  }
  env.insert(env.end(), overrides.begin(), overrides.end());
  return env;
}

// argv-style pointers into `words`, ending with a null pointer.
inline std::vector<char*> pointers(std::vector<std::string>& words) {
  std::vector<char*> list;
  for (std::string& word : words) list.push_back(word.data());
  list.push_back(nullptr);
  return list;
}

// Starts the command with `args` in `dir` with the given file actions;
// false when it could not be started.
inline bool spawnTallowin(const fs::path& dir, const std::vector<std::string>& args,
                          const posix_spawn_file_actions_t* actions, const std::vector<std::string>& envOverrides,
                          pid_t& pid) {
  std::vector<std::string> words{TALLOWIN_COMMAND};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<std::string> env = environmentWith(envOverrides);
  const fs::path previous = fs::current_path();
  fs::current_path(dir);  // the tests run one at a time in their process
  const int spawned =
      posix_spawn(&pid, words[0].c_str(), actions, nullptr, pointers(words).data(), pointers(env).data());
  fs::current_path(previous);
  return spawned == 0;
}

// Runs the command in `dir` with standard input from `input` (nobody at the
// terminal), its output captured through files in `dir`.
inline ProcessResult runTallowin(const fs::path& dir, const std::vector<std::string>& args,
                                 const std::vector<std::string>& envOverrides = {},
                                 const fs::path& input = "/dev/null") {
  const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const bool spawned = spawnTallowin(dir, args, &actions, envOverrides, pid);
  posix_spawn_file_actions_destroy(&actions);
  ProcessResult result;
  if (!spawned) return result;
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = slurp(out);
  result.err = slurp(err);
  return result;
}

}  // namespace tallowin::clitest
