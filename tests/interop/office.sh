# shellcheck shell=bash
# Starting and ending a private headless LibreOffice, for the interop test
# and the round-trip benchmark. Source it after setting OFFICE_WORK (a
# temporary folder that becomes the profile's home); then
#   office_start      starts LibreOffice and waits until its pipe takes a
#                     connection
#   office_stop       ends it by its process id
# OFFICE_PIPE is the pipe's name to connect to. TALLOWIN_SOFFICE overrides
# the program.

OFFICE_PROGRAM="${TALLOWIN_SOFFICE:-/usr/lib/libreoffice/program/soffice.bin}"
# Debian's own python3: another one on the PATH may not import uno.
OFFICE_PYTHON=/usr/bin/python3
# Its helper module is imported from the source tree: no __pycache__ there.
export PYTHONDONTWRITEBYTECODE=1
OFFICE_START_SECONDS=60
OFFICE_PID=""
OFFICE_PIPE="tallowin_$$_${RANDOM}"
OFFICE_HELPERS="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/office.py"

office_fail() {
  echo "libreoffice: $*" >&2
  exit 1
}

# Fails with what to install when LibreOffice or Python's uno is missing.
office_require() {
  [[ -x "$OFFICE_PROGRAM" ]] ||
    office_fail "LibreOffice is missing ($OFFICE_PROGRAM): scripts/install-deps.sh installs libreoffice-calc-nogui"
  if ! [[ -x "$OFFICE_PYTHON" ]] || ! "$OFFICE_PYTHON" -c 'import uno' 2>/dev/null; then
    office_fail "$OFFICE_PYTHON cannot import uno: scripts/install-deps.sh installs python3-uno"
  fi
}

office_launch() {
  "$OFFICE_PROGRAM" --headless --invisible --norestore --nodefault --nolockcheck \
    "-env:UserInstallation=file://$OFFICE_WORK/profile" \
    "--accept=pipe,name=$OFFICE_PIPE;urp;StarOffice.ComponentContext" >>"$OFFICE_WORK/office.log" 2>&1 &
  OFFICE_PID=$!
}

# With a new profile LibreOffice sets the profile up and ends with status 81
# once: it is started again.
office_start() {
  local restarted=0 status deadline=$((SECONDS + OFFICE_START_SECONDS))
  office_launch
  until "$OFFICE_PYTHON" "$OFFICE_HELPERS" "$OFFICE_PIPE"; do
    if ! kill -0 "$OFFICE_PID" 2>/dev/null; then
      status=0
      wait "$OFFICE_PID" || status=$?
      OFFICE_PID=""
      if [[ $status -eq 81 && $restarted -eq 0 ]]; then
        restarted=1
        office_launch
        continue
      fi
      cat "$OFFICE_WORK/office.log" >&2
      office_fail "LibreOffice ended with status $status before its pipe was up"
    fi
    ((SECONDS < deadline)) || office_fail "LibreOffice's pipe was not up after ${OFFICE_START_SECONDS}s"
    sleep 0.1
  done
}

# The checks ask LibreOffice to terminate; whatever is left is ended here,
# by its process id, politely first.
office_stop() {
  if [[ -n "$OFFICE_PID" ]] && kill -0 "$OFFICE_PID" 2>/dev/null; then
    kill -TERM "$OFFICE_PID" 2>/dev/null || true
    for _ in $(seq 50); do
      kill -0 "$OFFICE_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill -KILL "$OFFICE_PID" 2>/dev/null || true
  fi
  [[ -z "$OFFICE_PID" ]] || wait "$OFFICE_PID" 2>/dev/null || true
  OFFICE_PID=""
}
