#!/usr/bin/env bash
# Load and save of the largest class workbook (997 students, 30 tests), ours
# against LibreOffice Calc's, in one run on the same file:
#
#   bench/libreoffice_roundtrip.sh [BUILD]     (default build/normal)
#
# Ours is BM_SaveAndLoadLargestClass of BUILD/bench/files_xlsx_bench, which
# also writes the file it measures; LibreOffice's is the median of 5 loads and
# saves through UNO (libreoffice_roundtrip.py). Build BUILD as RelWithDebInfo
# with benchmarks for figures worth comparing. Not a test: it prints figures.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build/normal}"
BENCH="$BUILD/bench/files_xlsx_bench"
[[ -x "$BENCH" ]] || { echo "no $BENCH: build with -DTALLOWIN_BENCH=ON" >&2; exit 1; }

OFFICE_WORK="$(mktemp -d)"
# shellcheck source=tests/interop/office.sh
source "$ROOT/tests/interop/office.sh"
office_require
cleanup() {
  office_stop
  rm -rf "$OFFICE_WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

BOOK="$OFFICE_WORK/largest_class.xlsx"
ours="$(TALLOWIN_WRITE_FIXTURE="$BOOK" "$BENCH" --benchmark_filter='^BM_SaveAndLoadLargestClass$' \
  --benchmark_repetitions=5 --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
  awk -F, '$1 ~ /_median"?$/ { print $3 }')"
[[ -n "$ours" && -s "$BOOK" ]] || { echo "files_xlsx_bench gave no figure" >&2; exit 1; }

office_start
theirs="$("$OFFICE_PYTHON" "$ROOT/bench/libreoffice_roundtrip.py" --pipe "$OFFICE_PIPE" --book "$BOOK" \
  --out "$OFFICE_WORK/saved_by_libreoffice.xlsx")"
echo "$theirs"
lo="$(awk '$1 == "libreoffice_load_save_ms" { print $2 }' <<<"$theirs")"
echo "tallowin_load_save_ms $ours"
awk -v ours="$ours" -v lo="$lo" 'BEGIN { printf "ratio_libreoffice_to_tallowin %.1f\n", lo / ours }'
