// Builds a small class's mark sheet in the engine and prints what it computes.
#include <fmt/core.h>

#include "engine/Workbook.h"

using namespace tallowin::engine;

int main() {
  Workbook book;
  Sheet& raw = book.addSheet("试卷分");
  const char* names[] = {"张三", "李四", "王五", "赵六"};
  const double marks[] = {95, 90, 90, 80};
  raw.setValue({2, 1}, Value("学号"));
  raw.setValue({2, 2}, Value("姓名"));
  raw.setValue({2, 3}, Value("期中"));
  for (int i = 0; i < 4; ++i) {
    raw.setValue({3 + i, 1}, Value(static_cast<double>(i + 1)));
    raw.setValue({3 + i, 2}, Value(names[i]));
    raw.setValue({3 + i, 3}, Value(marks[i]));
  }
  raw.setFormula({3, 4}, "=RANK(RC[-1],R3C3:R6C3)", Notation::R1C1);
  book.fillDown(raw, Area{3, 4, 6, 4});
  fmt::print("{}\t{}\t{}\t{}\n", "学号", "姓名", "期中", "名次");
  for (int r = 3; r <= 6; ++r)
    fmt::print("{}\t{}\t{}\t{}\n", describe(raw.value({r, 1})), raw.value({r, 2}).asText(), describe(raw.value({r, 3})),
               describe(raw.value({r, 4})));
  fmt::print("公式：{}\n", raw.formulaText({4, 4}, Notation::A1).value_or(""));
  return 0;
}
