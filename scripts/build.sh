#!/usr/bin/env bash
# Configures and builds one kind of build into build/<kind> with Ninja.
#   normal   - g++, optimised with debug info, warnings are errors, tests and
#              benchmarks
#   sanitize - clang++, -O1 with AddressSanitizer, UndefinedBehaviorSanitizer
#              and libFuzzer's coverage, warnings are errors, the tests and
#              the fuzz targets
#   fuzz     - as sanitize, the fuzz targets only (for scripts/fuzz.sh)
#   thread   - clang++, -O1 with ThreadSanitizer, the tests of the folders
#              whose code runs threads only
# Usage: scripts/build.sh [normal|sanitize|fuzz|thread]   (default: normal)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KIND="${1:-normal}"
BUILD_DIR="$ROOT/build/$KIND"

case "$KIND" in
  normal)
    ARGS=(
      -DCMAKE_BUILD_TYPE=RelWithDebInfo
      # Line tables only: enough for profiles and stack traces, and quicker
      # to build than full debug information.
      "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
      -DTALLOWIN_WERROR=ON
      -DTALLOWIN_SANITIZE=OFF
      -DTALLOWIN_TESTS=ON
      -DTALLOWIN_BENCH=ON
      -DTALLOWIN_FUZZ=OFF
    )
    ;;
  sanitize | fuzz)
    # One clang++ build serves the tests under ASan and UBSan and the fuzz
    # targets: every library is compiled with libFuzzer's coverage
    # (-fsanitize=fuzzer-no-link) as well, so the fuzzers see and check the
    # engine's code, not only their own, and the tests run the very objects
    # the fuzzers ran. A build without libFuzzer's main ignores the coverage
    # (the sanitizer runtime defines its hooks), so the tests link as usual.
    # Line tables (-g1) are all a sanitizer's stack trace needs, and build
    # and link much faster than full debug information.
    ARGS=(
      -DCMAKE_CXX_COMPILER=clang++
      -DCMAKE_BUILD_TYPE=Debug
      "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1"
      -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
      -DTALLOWIN_WERROR=ON
      -DTALLOWIN_SANITIZE=ON
      -DTALLOWIN_BENCH=OFF
      -DTALLOWIN_FUZZ=ON
    )
    if [[ "$KIND" == sanitize ]]; then
      ARGS+=(-DTALLOWIN_TESTS=ON)
    else
      ARGS+=(-DTALLOWIN_TESTS=OFF)
    fi
    ;;
  thread)
    # ThreadSanitizer cannot be combined with ASan, so it is a build of its
    # own; it needs only the tests of the code that starts threads (the
    # sound's playing thread in host/; files/ reads and writes on one thread).
    # clang++ builds it in three quarters of g++'s time.
    ARGS=(
      -DCMAKE_CXX_COMPILER=clang++
      -DCMAKE_BUILD_TYPE=Debug
      "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1"
      -DCMAKE_CXX_FLAGS=-fsanitize=thread
      -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread
      -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread
      -DCMAKE_MODULE_LINKER_FLAGS=-fsanitize=thread
      -DTALLOWIN_WERROR=ON
      -DTALLOWIN_SANITIZE=OFF
      -DTALLOWIN_TESTS=ON
      -DTALLOWIN_BENCH=OFF
      -DTALLOWIN_FUZZ=OFF
    )
    ;;
  *)
    echo "usage: $0 [normal|sanitize|fuzz|thread]" >&2
    exit 2
    ;;
esac

TARGETS=()
# The fuzz build needs only its fuzz targets and the libraries they link.
[[ "$KIND" == fuzz ]] && TARGETS=(--target tallowin_fuzzers)
# The thread build needs only the tests that run threads.
[[ "$KIND" == thread ]] && TARGETS=(--target host_tests)

# A folder configured by an older script for g++ (build/sanitize and
# build/thread were g++ builds) is configured afresh: CMake cannot switch a
# folder's compiler.
CACHE="$BUILD_DIR/CMakeCache.txt"
if [[ -f "$CACHE" ]]; then
  configured="$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$CACHE")"
  wants_clang=no
  [[ " ${ARGS[*]} " == *" -DCMAKE_CXX_COMPILER=clang++ "* ]] && wants_clang=yes
  has_clang=no
  [[ "$configured" == *clang* ]] && has_clang=yes
  if [[ "$wants_clang" != "$has_clang" ]]; then
    echo "build.sh: $BUILD_DIR was configured for $configured; configuring it afresh"
    rm -rf "$CACHE" "$BUILD_DIR/CMakeFiles"
  fi
fi

cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja "${ARGS[@]}"
cmake --build "$BUILD_DIR" --parallel "$(nproc)" "${TARGETS[@]}"
