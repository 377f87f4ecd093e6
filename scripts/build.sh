#!/usr/bin/env bash
# Configures and builds one kind of build into build/<kind> with Ninja.
#   normal   - optimised with debug info, warnings are errors, tests and benchmarks
#   sanitize - -O1 with AddressSanitizer and UndefinedBehaviorSanitizer, tests only
#   fuzz     - clang++ with libFuzzer, ASan and UBSan, fuzz targets only
#   thread   - -O1 with ThreadSanitizer, the tests of the folders whose code
#              runs threads only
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
  sanitize)
    # GCC's manual warns that its sanitizers raise false -Wmaybe-uninitialized
    # reports (GCC 12 gives them inside std::variant), so that one warning is
    # off here; the normal build still has it, as an error.
    # Line tables (-g1) are all a sanitizer's stack trace needs, and build
    # and link much faster than full debug information.
    ARGS=(
      -DCMAKE_BUILD_TYPE=Debug
      "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1"
      -DCMAKE_CXX_FLAGS=-Wno-maybe-uninitialized
      -DTALLOWIN_WERROR=ON
      -DTALLOWIN_SANITIZE=ON
      -DTALLOWIN_TESTS=ON
      -DTALLOWIN_BENCH=OFF
      -DTALLOWIN_FUZZ=OFF
    )
    ;;
  fuzz)
    # The whole build is compiled with ASan/UBSan (TALLOWIN_SANITIZE) and with
    # libFuzzer's coverage instrumentation, so the fuzzers see and check the
    # engine's code, not only their own.
    ARGS=(
      -DCMAKE_CXX_COMPILER=clang++
      -DCMAKE_BUILD_TYPE=Debug
      "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1"
      -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
      -DTALLOWIN_WERROR=OFF
      -DTALLOWIN_SANITIZE=ON
      -DTALLOWIN_TESTS=OFF
      -DTALLOWIN_BENCH=OFF
      -DTALLOWIN_FUZZ=ON
    )
    ;;
  thread)
    # ThreadSanitizer cannot be combined with ASan, so it is a build of its
    # own; it needs only the tests of the code that starts threads (the
    # sound's playing thread in host/; files/ reads and writes on one thread).
    ARGS=(
      -DCMAKE_BUILD_TYPE=Debug
      "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1"
      "-DCMAKE_CXX_FLAGS=-fsanitize=thread -Wno-maybe-uninitialized"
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

cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja "${ARGS[@]}"
cmake --build "$BUILD_DIR" --parallel "$(nproc)" "${TARGETS[@]}"
