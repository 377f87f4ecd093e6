#include "scores/CurrentTest.h"

#include <string>

#include "frame/LayoutCells.h"

namespace tallowin::scores {

int currentTestNumber(host::Workbook& book) {
  const int k = layout::currentTest(book);
  if (k < 1)
    throw host::Error(host::kSubscriptOutOfRange,
                      "设置表 D2 中的当前考试号是 " + std::to_string(k) + "，不是一次考试的序号（应从 1 开始）");
  return k;
}

}  // namespace tallowin::scores
