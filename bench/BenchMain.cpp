// The benchmarks' main: the process set up as the programs set theirs up
// (host::ProcessSetup), so that the figures are what a teacher's command
// gets, then Google Benchmark's own start.
#include <benchmark/benchmark.h>

#include "host/ProcessSetup.h"

int main(int argc, char** argv) {
  const tallowin::host::ProcessSetup process;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
