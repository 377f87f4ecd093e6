#!/usr/bin/env bash
# The whole test job: dependencies, format and layering checks, the normal
# build (g++) and its tests, the sanitized build (clang++, which builds the
# tests and the fuzz targets) and its tests (both builds replay every fuzz
# target's seeds), a ThreadSanitizer run of the tests of code that runs
# threads, a fixed-seed run of every fuzz target and a smoke run of every
# benchmark. Exits non-zero on the first failure; ends with the time of each
# step.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

JOBS="$(nproc)"
FUZZ_RUNS_PER_TARGET="${TALLOWIN_FUZZ_RUNS:-20000}"
FUZZ_SEED="${TALLOWIN_FUZZ_SEED:-1}"
STARTED=$SECONDS

# The time of each step, shown at the end: the seconds it took and the
# processor seconds of its programs (user + system), which tell what the job
# costs on a machine with fewer cores than this one.
TICKS_PER_SECOND="$(getconf CLK_TCK)"
STEP_TIMES=()
STEP_NAME=""
# Processor ticks of the programs this shell has run and waited for.
children_ticks() {
  local stat
  read -r -a stat </proc/$$/stat
  echo $((stat[15] + stat[16]))
}
end_step() {
  [[ -n "$STEP_NAME" ]] || return 0
  local cpu=$((($(children_ticks) - STEP_TICKS) / TICKS_PER_SECOND))
  STEP_TIMES+=("$(printf '%6ds %8ds  %s' "$((SECONDS - STEP_STARTED))" "$cpu" "$STEP_NAME")")
  STEP_NAME=""
}
show_step_times() {
  end_step
  printf '\n%7s %9s  %s\n' wall cpu step
  printf '%s\n' "${STEP_TIMES[@]}"
  printf '%6ds %8ds  %s\n' "$((SECONDS - STARTED))" "$(($(children_ticks) / TICKS_PER_SECOND))" "the whole job"
}

section() {
  end_step
  STEP_NAME="$1"
  STEP_STARTED=$SECONDS
  STEP_TICKS="$(children_ticks)"
  printf '\n==============================================================\n'
  printf '== %s  (%ds elapsed)\n' "$1" "$((SECONDS - STARTED))"
  printf '==============================================================\n'
}

report_failure() {
  local status=$?
  show_step_times
  if [[ $status -ne 0 ]]; then
    printf '\ntest.sh: FAILED (exit %d)\n' "$status" >&2
  fi
}
trap report_failure EXIT

# Executable files directly inside a folder, sorted, with names matching a
# pattern (default: any); nothing when it is missing.
executables_in() {
  [[ -d "$1" ]] || return 0
  find "$1" -maxdepth 1 -type f -perm -u+x -name "${2:-*}" | sort
}

section "Installing dependencies"
scripts/install-deps.sh

section "Checking formatting"
scripts/check-format.sh

section "Checking the layers"
scripts/check-layers.py

section "Normal build"
scripts/build.sh normal

# Runs one build's tests and adds their number to TESTS_PASSED.
TESTS_PASSED=0
run_tests() {
  local log="build/$1/ctest.log"
  ctest --test-dir "build/$1" --output-on-failure --no-tests=error -j "$JOBS" 2>&1 | tee "$log"
  local count
  count="$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9][0-9]*\).*/\1/p' "$log" | tail -n 1)"
  TESTS_PASSED=$((TESTS_PASSED + ${count:-0}))
}

section "Normal tests"
run_tests normal

section "Sanitized build"
scripts/build.sh sanitize

section "Sanitized tests"
# Any sanitizer report ends the test process with an error.
export ASAN_OPTIONS="halt_on_error=1:print_stacktrace=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
run_tests sanitize

# Code that starts threads (the sound's playing thread) is tested again
# under ThreadSanitizer, which no other build can combine with; without such
# code the build is skipped.
mapfile -t threaded < <(grep -rlE 'std::(async|thread|jthread)\b' src --include='*.cpp' --include='*.h' || true)
if [[ ${#threaded[@]} -gt 0 ]]; then
  section "ThreadSanitizer build (threads in: ${threaded[*]})"
  scripts/build.sh thread

  section "ThreadSanitizer tests"
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
  for tests in build/thread/tests/host/host_tests; do
    log="build/thread/$(basename "$tests").log"
    echo "-- $tests (log: $log)"
    "$tests" --gtest_brief=1 2>&1 | tee "$log"
    count="$(sed -n 's/^\[  PASSED  \] \([0-9][0-9]*\) test.*/\1/p' "$log" | tail -n 1)"
    TESTS_PASSED=$((TESTS_PASSED + ${count:-0}))
  done
fi

section "Fuzzing (${FUZZ_RUNS_PER_TARGET} inputs per target from seed ${FUZZ_SEED})"
# The same inputs on every run: a fixed number of inputs from a fixed seed,
# grown from the seeds (which the tests above replayed already) into an empty
# scratch folder, so the job never fails at random. The sanitized build
# built the targets. Long runs that look for new faults are scripts/fuzz.sh.
FUZZ_TARGETS_RUN=0
# The seed replays of the tests (*_replay) lie beside the targets.
mapfile -t fuzzers < <(executables_in build/sanitize/fuzz '*_fuzz')
if [[ ${#fuzzers[@]} -eq 0 ]]; then
  echo "no fuzz targets built"
fi
for fuzzer in "${fuzzers[@]}"; do
  name="$(basename "$fuzzer")"
  seeds="fuzz/corpus/${name%_fuzz}"
  work="build/sanitize/fuzz/replay/$name"
  artifacts="build/sanitize/fuzz/artifacts/$name"
  log="build/sanitize/fuzz/$name.log"
  rm -rf "$work"
  mkdir -p "$work" "$artifacts"
  corpora=("$work")
  [[ -d "$seeds" ]] && corpora+=("$seeds")
  echo "-- $name over ${corpora[*]} (log: $log)"
  if "$fuzzer" -seed="$FUZZ_SEED" -runs="$FUZZ_RUNS_PER_TARGET" -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "${corpora[@]}" >"$log" 2>&1; then
    grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' "$log" || tail -n 5 "$log"
  else
    tail -n 150 "$log" >&2
    echo "$name failed on an input; it is kept in $artifacts/" >&2
    exit 1
  fi
  FUZZ_TARGETS_RUN=$((FUZZ_TARGETS_RUN + 1))
done

section "Benchmark smoke run"
mapfile -t benches < <(executables_in build/normal/bench)
if [[ ${#benches[@]} -eq 0 ]]; then
  echo "no benchmarks built"
fi
for bench in "${benches[@]}"; do
  echo "-- $(basename "$bench")"
  "$bench" --benchmark_min_time=0.01
done

section "All checks passed"
echo "fuzz targets run: $FUZZ_TARGETS_RUN, benchmarks run: ${#benches[@]}"
echo "tests: $TESTS_PASSED passed, 0 failed"
