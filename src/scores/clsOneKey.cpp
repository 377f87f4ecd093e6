#include "scores/clsOneKey.h"

#include <string>

#include "analysis/clsChartK.h"
#include "analysis/clsWholeAnalyse.h"
#include "frame/Skip.h"
#include "host/Host.h"
#include "scores/clsCalculate.h"
#include "scores/clsChkScore.h"
#include "scores/clsOrder.h"

namespace tallowin::scores {
namespace {

// The functions as the teacher knows them from the menu; they run in the
// order of the steps below, ranks before the statistics.
const std::string kConfirmation =
    "一键分析的功能 = 分数校验 + 计算折算分 + 计算标准分 + 整体统计分析 + 学科名次 + 学生成长图。\r\n"
    "你确定要执行这六项功能吗？";

// Switches screen updating on when the run ends, however it ends.
class ScreenUpdatingOnAtEnd {
 public:
  explicit ScreenUpdatingOnAtEnd(host::Application& app) : app_(app) {}
  ~ScreenUpdatingOnAtEnd() { app_.ScreenUpdating(true); }
  ScreenUpdatingOnAtEnd(const ScreenUpdatingOnAtEnd&) = delete;
  ScreenUpdatingOnAtEnd& operator=(const ScreenUpdatingOnAtEnd&) = delete;

 private:
  host::Application& app_;
};

}  // namespace

void clsOneKey::OneKey() {
  if (host::MsgBox(kConfirmation, host::vbYesNo) != host::vbYes) return;  // 1.
  host::Application& app = host::attach();                                // 2.
  const ScreenUpdatingOnAtEnd restore(app);                               // 9.

  // 3. Screen updating is still on: each doubtful cell shows while its message does.
  frame::skipErrors([] { clsChkScore().ChkScore(); });
  app.ScreenUpdating(false);  // 4.
  {
    clsCalculate calculate;  // 5.
    frame::skipErrors([&] { calculate.ZSF(); });
    frame::skipErrors([&] { calculate.BZF(); });
  }
  frame::skipErrors([] { clsOrder().Order(); });                          // 6.
  frame::skipErrors([] { analysis::clsWholeAnalyse().WholeAnalyse(); });  // 7.
  frame::skipErrors([] { analysis::clsChartK().ChartK(); });              // 8.
}

}  // namespace tallowin::scores
