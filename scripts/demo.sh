#!/usr/bin/env bash
# The main job: installs the dependencies, builds the normal kind, then does a
# term's work on a sample class through the tallowin command, as a teacher
# would: a new class workbook, the class list of 45 students, the first test
# auto-completed, typed on the voice keyboard and analysed, two more tests
# added, one typed and one imported from a .csv file, each analysed, the
# first test compared with the third, and the term's reports printed as PDF.
# The workbook is left in demo/ (or the folder given as the first argument),
# the PDF files in its 打印/ folder.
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

# A mark that looks like a class's: a spread around 100 of 150.
mark_of() { echo $(( ($2 * 37 + $1 * 53) % 71 + 72 )); }

# Marks typed into the sheet, one absence noted in the second test.
marks() {
  local test=$1 column=$2 list=() answers=()
  for i in $(seq 0 44); do
    local row=$((i + 3)) mark
    mark=$(mark_of "$test" "$i")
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

# The first test's marks on the voice keyboard, student after student,
# without sound (a script has nobody to listen).
voice_keys() {
  local keys=""
  for i in $(seq 0 44); do keys+="$(mark_of "$1" "$i")\n"; done
  printf '%s\e' "$keys"
}

# The third test's marks as another program exports them: a .csv file with
# a title row, the students in another order.
write_csv() {
  local file=$1 test=$2
  printf '姓名,成绩\n' > "$file"
  for i in $(seq 44 -1 0); do
    printf '%s,%s\n' "${surnames[$((i % ${#surnames[@]}))]}${given[$i]}" "$(mark_of "$test" "$i")" >> "$file"
  done
}

step "用语音键盘录入第一次月考成绩并一键分析"
TALLOWIN_SOUND=off "$TALLOWIN" voice "$BOOK" --keys "$(voice_keys 1)" | tail -n 3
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
  if [[ $test -eq 2 ]]; then
    marks "$test" "$column"
  else
    step "从 .csv 文件导入$name成绩"
    write_csv "$OUT/$name.csv" "$test"
    "$TALLOWIN" import "$BOOK" --from "$OUT/$name.csv" --title-row 1 --name-col 姓名 --mark-col 成绩 --answer yes \
      | tail -n 2
  fi
  analyse
done

step "第三次考试后的整体统计（整体统计表 C2:E23）"
"$TALLOWIN" get "$BOOK" '整体统计!A2:E23'

step "学科名次（前 10 名学生，第二次月考）"
"$TALLOWIN" get "$BOOK" '学科名次!A2:B12' '学科名次!G2:H12'

step "跟踪对比分析：第一次月考与第二次月考（试卷分），并打印"
"$TALLOWIN" run "$BOOK" xlshtset.cmdAnalyseZX_Click --answer 1 --answer 1 --answer yes --answer yes | tail -n 1

step "打印本学期的报表"
for report in PrintSJF PrintZSF PrintBZF PrintXkmc PrintZttj; do
  # Fitted to one A4 page, printed at once.
  "$TALLOWIN" run "$BOOK" "clsPrintReport.$report" --answer yes --answer yes | tail -n 1
done
# Every student's growth chart, a page each.
"$TALLOWIN" run "$BOOK" clsPrintReport.PrintChart --answer yes | tail -n 1

printf '\n工作簿在：%s\n' "$BOOK"
