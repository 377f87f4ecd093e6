#pragma once

// A PulseAudio server of the test's own with a null sink as its device: its
// own runtime folder, so it meets no other server, started as a child
// process and ended by its process id.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace tallowin::hosttest {

class NullSinkServer {
 public:
  NullSinkServer() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tallowin-pulse-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    dir_ = pattern;
    std::filesystem::create_directories(dir_ / "pulse");
    const std::string socket = (dir_ / "pulse" / "native").string();
    std::vector<std::string> args{"pulseaudio",
                                  "-n",  // no configuration file: only the modules below
                                  "--daemonize=no",
                                  "--exit-idle-time=-1",
                                  "--use-pid-file=no",
                                  "--log-target=stderr",
                                  "--log-level=info",  // the log names each client's streams
                                  "-L",
                                  "module-null-sink",
                                  "-L",
                                  "module-native-protocol-unix auth-anonymous=1 socket=" + socket};
    std::vector<std::string> env{"HOME=" + dir_.string(), "XDG_RUNTIME_DIR=" + dir_.string(),
                                 "PULSE_RUNTIME_PATH=" + (dir_ / "pulse").string(),
                                 "PATH=" + std::string(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")};
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const std::string log = (dir_ / "log.txt").string();
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawnp(&pid_, "pulseaudio", &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    if (pid_ == 0) return;
    // Ready once the socket is there; a server that ends early never is.
    for (int i = 0; i < 250 && !ready(); ++i) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    server_ = "unix:" + socket;
  }

  ~NullSinkServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  bool ready() const { return !dir_.empty() && std::filesystem::exists(dir_ / "pulse" / "native"); }
  bool running() const { return pid_ > 0 && ready(); }
  const std::string& server() const { return server_; }
  const std::filesystem::path& dir() const { return dir_; }
  // What the server said, for a test that cannot use it.
  std::string log() const {
    std::ifstream in(dir_ / "log.txt");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::filesystem::path dir_;
  pid_t pid_ = 0;
  std::string server_;
};

// Writes a mono 16-bit wave file of a tone, `frames` samples at `rate`.
inline void writeToneFile(const std::filesystem::path& path, std::uint32_t frames, std::uint32_t rate = 22050) {
  std::ofstream out(path, std::ios::binary);
  const auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  const auto u16 = [&](std::uint16_t v) {
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>(v >> 8));
  };
  const std::uint32_t dataBytes = frames * 2;
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (std::uint32_t i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>((i / 25) % 2 ? 8000 : -8000));
}

}  // namespace tallowin::hosttest
