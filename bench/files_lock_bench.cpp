// Taking and letting go of a workbook's lock, as every command that changes
// a workbook does once: the lock file made whole and linked in place with
// its flock, then removed. Meant to stay well under a millisecond.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "files/WorkbookLock.h"

namespace tallowin::files {
namespace {

void BM_TakeAndReleaseWorkbookLock(benchmark::State& state) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tallowin_lock_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string workbook = (folder / "班级.xlsx").string();
  for (auto _ : state) {
    const WorkbookLock lock = WorkbookLock::take(workbook);
    benchmark::DoNotOptimize(lock.path().data());
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_TakeAndReleaseWorkbookLock)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tallowin::files
