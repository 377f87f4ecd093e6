#!/usr/bin/env bash
# Installs the dependencies, builds the normal kind and runs the demonstration
# of the engine. Arguments are passed on to tallowin-demo.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

scripts/install-deps.sh
scripts/build.sh normal
exec build/normal/src/cli/tallowin-demo "$@"
