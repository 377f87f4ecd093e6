#!/usr/bin/env bash
# Fails when any C++ source under src, tests, bench or fuzz is not formatted
# as .clang-format says. To fix: clang-format -i on the files it names.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

dirs=()
for d in src tests bench fuzz; do
  [[ -d "$d" ]] && dirs+=("$d")
done
if [[ ${#dirs[@]} -eq 0 ]]; then
  echo "check-format: no source folders"
  exit 0
fi

mapfile -d '' files < <(find "${dirs[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [[ ${#files[@]} -eq 0 ]]; then
  echo "check-format: no C++ files"
  exit 0
fi

echo "check-format: $(clang-format --version)"
if clang-format --dry-run --Werror "${files[@]}"; then
  echo "check-format: ${#files[@]} files formatted correctly"
else
  echo "check-format: files above need clang-format -i" >&2
  exit 1
fi
