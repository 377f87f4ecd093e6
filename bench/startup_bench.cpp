// The tallowin command as a whole process, as a script or the teacher starts
// it: spawned, run to its end and waited for. Most of a small command's time
// is the program's start (the dynamic loader resolving the libraries it links),
// so these figures show what loading a library at start costs every
// subcommand: --help, reading one cell of a small class workbook, and
// printing one sheet to a PDF, which loads the print module on the way.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/tallowin_process.h"

namespace tallowin::bench {
namespace {

namespace fs = std::filesystem;

// A private folder holding a new class workbook, made once by the command.
class Workspace {
 public:
  Workspace() : folder_(fs::temp_directory_path() / ("tallowin_startup_bench_" + std::to_string(getpid()))) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    ready_ = clitest::runTallowin(folder_, {"new", "班级.xlsx"}).status == 0;
  }
  ~Workspace() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  const fs::path& folder() const { return folder_; }
  bool ready() const { return ready_; }

 private:
  fs::path folder_;
  bool ready_ = false;
};

Workspace& workspace() {
  static Workspace space;
  return space;
}

void runCommand(benchmark::State& state, const std::vector<std::string>& args) {
  Workspace& space = workspace();
  if (!space.ready()) {
    state.SkipWithError("tallowin new failed: no workbook to run on");
    return;
  }
  for (auto _ : state) {
    const clitest::ProcessResult result = clitest::runTallowin(space.folder(), args);
    if (result.status != 0) {
      state.SkipWithError(("tallowin failed: " + result.err).c_str());
      break;
    }
  }
}

void BM_Help(benchmark::State& state) { runCommand(state, {"--help"}); }
void BM_GetOneCell(benchmark::State& state) { runCommand(state, {"get", "班级.xlsx", "设置!A1"}); }
void BM_PrintOneSheet(benchmark::State& state) {
  runCommand(state, {"print", "班级.xlsx", "试卷分", "--out", "试卷分.pdf"});
}

// The fastest of the repetitions (--benchmark_repetitions=N): on a machine
// shared with other work it is the figure least disturbed by that work.
double fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }

// Wall-clock time: the benchmark's own process only waits.
BENCHMARK(BM_Help)->UseRealTime()->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_GetOneCell)->UseRealTime()->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_PrintOneSheet)->UseRealTime()->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

}  // namespace
}  // namespace tallowin::bench
