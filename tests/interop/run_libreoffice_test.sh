#!/usr/bin/env bash
# Opens a class workbook made by the tallowin command in LibreOffice Calc and
# checks it there (libreoffice_test.py), then reads LibreOffice's own files
# back into Tallowin.
#
#   run_libreoffice_test.sh TALLOWIN
#
# LibreOffice runs headless with its own profile in a temporary folder and
# listens on a pipe of its own; it is always ended by its process id.
# TALLOWIN_SKIP_INTEROP=1 skips the test (exit 77) for quick local runs;
# otherwise a missing LibreOffice is a failure.
set -euo pipefail

if [[ "${TALLOWIN_SKIP_INTEROP:-}" == 1 ]]; then
  echo "interop: skipped (TALLOWIN_SKIP_INTEROP=1)"
  exit 77
fi
if [[ $# -ne 1 ]]; then
  echo "usage: $0 TALLOWIN" >&2
  exit 2
fi

TALLOWIN="$1"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
CHECK_SECONDS=150
[[ -x "$TALLOWIN" ]] || { echo "interop: no tallowin command at $TALLOWIN" >&2; exit 1; }

OFFICE_WORK="$(mktemp -d)"
WORK="$OFFICE_WORK"
# shellcheck source=tests/interop/office.sh
source "$HERE/office.sh"
office_require

cleanup() {
  office_stop
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# The passwords the fixture is protected with; the checks get them through
# the environment too, and never print them.
export TALLOWIN_SHEET_PASSWORD='成绩=Pw+358'
export TALLOWIN_CHART_PASSWORD='图表+Qx='
export HOME="$WORK/home"
mkdir -p "$HOME"

BOOK="$WORK/初一（3）班语文.xlsx"
# Runs a tallowin step and keeps its prompts out of the log, unless it fails
# or a macro ends with the host's runtime error box.
quiet() {
  local log="$WORK/tallowin.log"
  if ! "$@" >"$log" 2>&1 || grep -q '运行时错误' "$log"; then
    cat "$log" >&2
    echo "interop: the fixture step failed: ${*:2}" >&2
    exit 1
  fi
}

# A prepared class workbook with eight students, two tests entered and
# analysed, the comparison laid out on the Report sheet, a few formulas, a
# frozen pane and hidden rows.
build_fixture() {
  quiet "$TALLOWIN" new "$BOOK" --force
  local cells=("设置!J5=2026学年" "设置!B5=第一学期" "设置!D5=初一（3）班" "设置!F5=语文" "设置!H5=王老师"
    "设置!B11=第一次月考" "设置!C11=150" "设置!D11=100"
    "设置!F11=135" "设置!G11=120" "设置!H11=105" "设置!I11=90" "设置!J11=60" "设置!K11=45")
  local names=(王子涵 李欣怡 张梓轩 刘浩然 陈雨桐 杨宇航 赵一诺 周思远)
  local i
  for i in "${!names[@]}"; do
    cells+=("试卷分!A$((i + 3))=$((i + 1))" "试卷分!B$((i + 3))=${names[$i]}")
  done
  quiet "$TALLOWIN" set "$BOOK" "${cells[@]}"
  quiet "$TALLOWIN" run "$BOOK" btnInitialize_Click --answer no
  quiet "$TALLOWIN" set "$BOOK" 试卷分!C3=120 试卷分!C4=98.5 试卷分!C5=135 试卷分!C6=77 \
    试卷分!C7=142 试卷分!C8=110 试卷分!C9=63.5 试卷分!C10=120
  quiet "$TALLOWIN" run "$BOOK" clsOneKey.OneKey --answer yes

  quiet "$TALLOWIN" run "$BOOK" xlshtset.btnAddTest_Click
  quiet "$TALLOWIN" set "$BOOK" 设置!B12=期中考试 设置!C12=120 设置!D12=100 \
    设置!F12=108 设置!G12=96 设置!H12=84 设置!I12=72 设置!J12=48 设置!K12=36
  quiet "$TALLOWIN" run "$BOOK" clsAddTest.AddTestOK
  quiet "$TALLOWIN" set "$BOOK" 试卷分!D3=101 试卷分!D4=88 试卷分!D5=115.5 试卷分!D6=70 \
    试卷分!D7=119 试卷分!D8=96 试卷分!D9=59 试卷分!D10=88
  quiet "$TALLOWIN" run "$BOOK" clsOneKey.OneKey --answer yes

  # Compare test 1 with test 2 on raw scores; not fitted to a page, not printed.
  quiet "$TALLOWIN" run "$BOOK" xlshtset.cmdAnalyseZX_Click --answer 1 --answer 1 --answer no --answer no

  # Formulas that stay formulas, below the comparison table.
  quiet "$TALLOWIN" set "$BOOK" \
    '报表!A15==SUM(试卷分!C3:C10)' '报表!B15==AVERAGE(折算分!C3:D10)' \
    '报表!C15==ROUND(STDEV(试卷分!C3:C10),4)' '报表!D15==RANK(试卷分!C4,试卷分!C3:C10)' \
    '报表!E15==COUNTIF(试卷分!C3:C10,">=120")' '报表!F15==MAX(标准分!C3:C10)-MIN(标准分!C3:C10)' \
    '报表!G15==IF(A15>800,"优","差")' '报表!H15==SUM(成绩)' \
    '报表!A16==AVEDEV(试卷分!D3:D10)' '报表!B16==DEVSQ(试卷分!D3:D10)' \
    '报表!C16==试卷分!B3&"的成绩"' '报表!D16==1/0' '报表!E16==AND(A15>0,B15>0)' \
    '报表!F16==OFFSET(试卷分!C3,1,1)' '报表!G16==AVERAGE(学科名次!D3:D10)' \
    '报表!H16==IF(A15>0,"","空")'
  # Runs down a column of one formula, which the file keeps as shared formulas.
  local run=()
  for i in "${!names[@]}"; do
    run+=("报表!A$((i + 18))==试卷分!C$((i + 3))*2"
      "报表!B$((i + 18))==RANK(试卷分!D$((i + 3)),试卷分!\$D\$3:\$D\$10)"
      "报表!C$((i + 18))==SUM(\$A\$18:A$((i + 18)))")
  done
  quiet "$TALLOWIN" set "$BOOK" "${run[@]}"

  # The name column frozen, and two marks typed again with hide-as-you-enter
  # on, which hides their rows.
  quiet "$TALLOWIN" run "$BOOK" LockNameCol_Click
  quiet "$TALLOWIN" run "$BOOK" HideStu_Click
  quiet "$TALLOWIN" set "$BOOK" 试卷分!D4=88 试卷分!D6=70
}

build_fixture
office_start
# Bounded well inside the test's own timeout, so that LibreOffice is still
# ended here if a check hangs.
timeout --kill-after=10 "$CHECK_SECONDS" \
  "$OFFICE_PYTHON" "$HERE/libreoffice_test.py" --pipe "$OFFICE_PIPE" --tallowin "$TALLOWIN" --book "$BOOK" --work "$WORK"
