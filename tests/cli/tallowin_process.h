// The built tallowin command run as a script runs it: a subprocess in a
// folder of the test's, its output and exit status captured.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

// An empty folder of the running test's own, named after `what`, this
// process and the test, so that tests run side by side never share one.
inline fs::path freshTestFolder(const std::string& what) {
  const fs::path dir = fs::temp_directory_path() / ("tallowin-" + what + "-" + std::to_string(getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// What `tallowin set` types for a class of two (张三, 李四) with one test,
// 期中 out of 100, into 班级.xlsx.
inline std::vector<std::string> classOfTwoEdits() {
  return {"set",         "班级.xlsx",      "设置!B11=期中", "设置!C11=100",  "设置!D11=100",
          "试卷分!A3=1", "试卷分!B3=张三", "试卷分!A4=2",   "试卷分!B4=李四"};
}

// Starts the command (or the copy of it at `program`) with `args` in `dir`
// with the given file actions; false when it could not be started.
inline bool spawnTallowin(const fs::path& dir, const std::vector<std::string>& args,
                          const posix_spawn_file_actions_t* actions, const std::vector<std::string>& envOverrides,
                          pid_t& pid, const fs::path& program = TALLOWIN_COMMAND) {
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<std::string> env = environmentWith(envOverrides);
  const fs::path previous = fs::current_path();
  fs::current_path(dir);  // the tests run one at a time in their process
  const int spawned =
      posix_spawn(&pid, words[0].c_str(), actions, nullptr, pointers(words).data(), pointers(env).data());
  fs::current_path(previous);
  return spawned == 0;
}

// Waits for the command to end; with a `limit`, a command still running
// then is killed (and did not exit): a test of something that must not
// hang fails instead of hanging.
inline int waitForExit(pid_t pid, std::chrono::seconds limit) {
  int status = 0;
  if (limit.count() == 0) {
    waitpid(pid, &status, 0);
  } else {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
      }
      usleep(10'000);
    }
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The exit status of a started command (killed after `limit` when one is
// given), and what it wrote to the files that took its output.
inline ProcessResult waitForTallowin(pid_t pid, const fs::path& out, const fs::path& err,
                                     std::chrono::seconds limit = {}) {
  ProcessResult result;
  result.status = waitForExit(pid, limit);
  result.out = slurp(out);
  result.err = slurp(err);
  return result;
}

// Runs the command at `program` in `dir` with standard input from `input`
// (nobody at the terminal), its output captured through files in `dir`; a
// command still running after `limit` (when one is given) is killed.
inline ProcessResult runProgram(const fs::path& program, const fs::path& dir, const std::vector<std::string>& args,
                                const std::vector<std::string>& envOverrides = {}, const fs::path& input = "/dev/null",
                                std::chrono::seconds limit = {}) {
  const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const bool spawned = spawnTallowin(dir, args, &actions, envOverrides, pid, program);
  posix_spawn_file_actions_destroy(&actions);
  if (!spawned) return {};
  return waitForTallowin(pid, out, err, limit);
}

// Runs the built command (runProgram).
inline ProcessResult runTallowin(const fs::path& dir, const std::vector<std::string>& args,
                                 const std::vector<std::string>& envOverrides = {}, const fs::path& input = "/dev/null",
                                 std::chrono::seconds limit = {}) {
  return runProgram(TALLOWIN_COMMAND, dir, args, envOverrides, input, limit);
}

// A copy of the built command in `folder`, with none of its modules beside
// it: the command as a broken installation has it.
inline fs::path lonelyCopyOfTallowin(const fs::path& folder) {
  const fs::path copy = folder / "tallowin";
  fs::copy_file(TALLOWIN_COMMAND, copy, fs::copy_options::overwrite_existing);
  return copy;
}

// The shared libraries the command loads as it starts, one a line, as the
// dynamic loader lists them without running the program.
inline std::string librariesAtStart(const fs::path& dir) {
  return runTallowin(dir, {}, {"LD_TRACE_LOADED_OBJECTS=1"}).out;
}

// runTallowin with the command's address space limited to `bytes`, as
// `ulimit -v` limits it: set in the child between fork and exec, so this
// process keeps its own.
inline ProcessResult runTallowinWithin(rlim_t bytes, const fs::path& dir, const std::vector<std::string>& args,
                                       const std::vector<std::string>& envOverrides = {}) {
  std::vector<std::string> words{TALLOWIN_COMMAND};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<std::string> env = environmentWith(envOverrides);
  std::vector<char*> argv = pointers(words), envp = pointers(env);
  const std::string folder = dir.string(), out = (dir / "stdout.txt").string(), err = (dir / "stderr.txt").string();
  const pid_t pid = fork();
  if (pid == 0) {
    // Only calls that are safe after fork, up to exec.
    const rlimit limit{bytes, bytes};
    const int in = open("/dev/null", O_RDONLY);
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in >= 0 && o >= 0 && e >= 0 && dup2(in, 0) == 0 && dup2(o, 1) == 1 && dup2(e, 2) == 2 &&
        chdir(folder.c_str()) == 0 && setrlimit(RLIMIT_AS, &limit) == 0)
      execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  if (pid < 0) return {};
  return waitForTallowin(pid, out, err);
}

// The command at a terminal of the test's own (a pseudo-terminal), as a
// teacher meets it: the test reads what it shows and types keys while it
// runs, so the test decides when the command goes on, not the clock.
class TallowinAtATerminal {
 public:
  TallowinAtATerminal() = default;
  TallowinAtATerminal(const TallowinAtATerminal&) = delete;
  TallowinAtATerminal& operator=(const TallowinAtATerminal&) = delete;
  ~TallowinAtATerminal() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }

  // Starts the command in `dir` with the terminal as its input and output;
  // false when it could not start.
  bool start(const fs::path& dir, const std::vector<std::string>& args, const std::vector<std::string>& env) {
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd : {0, 1, 2}) posix_spawn_file_actions_adddup2(&actions, slave_, fd);
    posix_spawn_file_actions_addclose(&actions, master_);
    const bool started = spawnTallowin(dir, args, &actions, env, pid_);
    posix_spawn_file_actions_destroy(&actions);
    return started;
  }

  // Reads the terminal until `text` has appeared; false when the command
  // ends or stays silent for long.
  bool waitFor(const std::string& text) {
    while (screen_.find(text) == std::string::npos) {
      pollfd ready{master_, POLLIN, 0};
      if (poll(&ready, 1, 20'000) <= 0) return false;
      char buffer[4096];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) return false;
      screen_.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
  }
  bool type(const std::string& keys) { return write(master_, keys.data(), keys.size()) == ssize_t(keys.size()); }
  void signal(int number) { kill(pid_, number); }
  // Waits for the command to end: its exit status, -1 when it did not exit.
  int exitStatus() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  const std::string& screen() const { return screen_; }
  int terminal() const { return slave_; }  // the command's side, to read its modes

 private:
  int master_ = -1, slave_ = -1;
  pid_t pid_ = 0;
  std::string screen_;
};

}  // namespace tallowin::clitest
