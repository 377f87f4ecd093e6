#!/usr/bin/env bash
# The main job: installs the dependencies, builds the normal kind, then does a
# term's work on a sample class through the tallowin command, as a teacher
# would: a new class workbook, the class list of 45 students, the first test
# auto-completed and analysed, two more tests added, marked and analysed.
# The workbook is left in demo/ (or the folder given as the first argument).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

scripts/install-deps.sh
scripts/build.sh normal > /dev/null

TALLOWIN="$ROOT/build/normal/src/cli/tallowin"
OUT="${1:-$ROOT/demo}"
mkdir -p "$OUT"
BOOK="$OUT/初一（3）班语文.xlsx"

step() { printf '\n== %s\n' "$1"; }

step "新建班级成绩工作簿"
"$TALLOWIN" new "$BOOK" --force

step "填写“设置”表和学生名单"
surnames=(王 李 张 刘 陈 杨 黄 赵 吴 周 徐 孙 马 朱 胡 郭 何 高 林 罗 郑 梁 谢)
given=(子涵 欣怡 梓轩 浩然 雨桐 宇航 诗涵 俊杰 佳怡 一诺 思远 若曦 嘉豪 梦琪 天佑 晨曦 铭泽 语嫣 博文 可馨
       志强 静怡 明轩 雅琪 子墨 欣然 泽宇 婉婷 皓轩 思琪 俊熙 雨萱 昊天 紫涵 文博 梓萱 宏伟 乐瑶 锦程 诗雨
       家乐 悦然 天翊 芷若 浩宇)
cells=("设置!J5=2026学年" "设置!B5=第一学期" "设置!D5=初一（3）班" "设置!F5=语文" "设置!H5=王老师"
       "设置!B11=第一次月考" "设置!C11=150" "设置!D11=100"
       "设置!F11=135" "设置!G11=120" "设置!H11=105" "设置!I11=90" "设置!J11=60" "设置!K11=45")
for i in $(seq 0 44); do
  row=$((i + 3))
  cells+=("试卷分!A$row=$((i + 1))" "试卷分!B$row=${surnames[$((i % ${#surnames[@]}))]}${given[$i]}")
done
"$TALLOWIN" set "$BOOK" "${cells[@]}"

step "自动完成表格（按姓名排序）"
"$TALLOWIN" run "$BOOK" btnInitialize_Click --answer yes

# Marks that look like a class's: a spread around 100 of 150, one absence.
marks() {
  local test=$1 column=$2 list=() answers=()
  for i in $(seq 0 44); do
    local row=$((i + 3)) mark=$(( (i * 37 + test * 53) % 71 + 72 ))
    if [[ $i -eq 17 && $test -eq 2 ]]; then
      # Not a mark: the column's rule warns, and the teacher keeps the note.
      list+=("试卷分!$column$row=缺考")
      answers+=(--answer yes)
      continue
    fi
    list+=("试卷分!$column$row=$mark")
  done
  "$TALLOWIN" set "$BOOK" "${list[@]}" "${answers[@]}"
}

analyse() {
  "$TALLOWIN" run "$BOOK" clsOneKey.OneKey --answer yes --transcript "$OUT/一键分析.jsonl" > /dev/null
  echo "一键分析完成（提示框记录在 $OUT/一键分析.jsonl）"
}

step "录入第一次月考成绩并一键分析"
marks 1 C
analyse

for test in 2 3; do
  name=$([[ $test -eq 2 ]] && echo 期中考试 || echo 第二次月考)
  row=$((10 + test))
  column=$(printf "\\x$(printf %x $((66 + test)))")
  step "增加考试：$name"
  "$TALLOWIN" run "$BOOK" xlshtset.btnAddTest_Click
  "$TALLOWIN" set "$BOOK" "设置!B$row=$name" "设置!C$row=150" "设置!D$row=100" \
    "设置!F$row=135" "设置!G$row=120" "设置!H$row=105" "设置!I$row=90" "设置!J$row=60" "设置!K$row=45"
  "$TALLOWIN" run "$BOOK" clsAddTest.AddTestOK
  marks "$test" "$column"
  analyse
done

step "第三次考试后的整体统计（整体统计表 C2:E23）"
"$TALLOWIN" get "$BOOK" '整体统计!A2:E23'

step "学科名次（前 10 名学生，第二次月考）"
"$TALLOWIN" get "$BOOK" '学科名次!A2:B12' '学科名次!G2:H12'

printf '\n工作簿在：%s\n' "$BOOK"
