#!/usr/bin/env bash
# Long fuzzing runs, for a developer before a change to a reader lands (the
# test job only replays the seeds and runs a fixed number of inputs from a
# fixed seed, so it never fails at random).
#
#   scripts/fuzz.sh [TARGET...]     every target when none is named
#
# Each target runs for TALLOWIN_FUZZ_SECONDS (default 600) from a random seed
# over its seeds in fuzz/corpus/<target without _fuzz>/. An input that fails
# is copied into that seed folder as crash-<sha1>, so the fix lands with the
# input that shows it and the test job replays it from then on. The new
# inputs a run finds stay in build/fuzz/corpus/<target>/ for the next run.
# Ends with a line per target: runs, executions, new inputs, failures.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

SECONDS_PER_TARGET="${TALLOWIN_FUZZ_SECONDS:-600}"

scripts/build.sh fuzz

targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  mapfile -t targets < <(find build/fuzz/fuzz -maxdepth 1 -type f -perm -u+x -name '*_fuzz' -printf '%f\n' | sort)
fi

summary=()
failed=0
for name in "${targets[@]}"; do
  fuzzer="build/fuzz/fuzz/$name"
  [[ -x "$fuzzer" ]] || { echo "fuzz.sh: no target $name" >&2; exit 2; }
  seeds="fuzz/corpus/${name%_fuzz}"
  work="build/fuzz/corpus/$name"
  artifacts="build/fuzz/artifacts/$name"
  log="build/fuzz/$name.long.log"
  # Failing inputs of earlier runs were kept as seeds already.
  rm -rf "$artifacts"
  mkdir -p "$work" "$artifacts" "$seeds"
  echo "-- $name for ${SECONDS_PER_TARGET}s (log: $log)"
  status=0
  # -fork keeps going past a failure, so one run finds every distinct one.
  "$fuzzer" -max_total_time="$SECONDS_PER_TARGET" -print_final_stats=1 -fork=1 -ignore_crashes=1 \
    -ignore_ooms=1 -ignore_timeouts=1 -artifact_prefix="$artifacts/" "$work" "$seeds" >"$log" 2>&1 || status=$?
  # The last "#N" status line counts the inputs run.
  executions="$(grep -oE '^#[0-9]+' "$log" | tr -d '#' | sort -n | tail -n 1 || true)"
  found=0
  while IFS= read -r -d '' artifact; do
    sum="$(sha1sum "$artifact" | cut -c1-16)"
    kind="$(basename "$artifact" | cut -d- -f1)"
    cp "$artifact" "$seeds/$kind-$sum"
    echo "   kept $(basename "$artifact") as $seeds/$kind-$sum"
    found=$((found + 1))
  done < <(find "$artifacts" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'oom-*' -o -name 'timeout-*' \) -print0)
  summary+=("$name: ${executions:-?} executions, exit $status, $found failing inputs kept")
  [[ $found -eq 0 ]] || failed=1
done

echo
printf '%s\n' "${summary[@]}"
exit "$failed"
