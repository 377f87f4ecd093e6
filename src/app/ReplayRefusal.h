#pragma once

#include <stdexcept>
#include <string>

#include "app/ReplayScript.h"

namespace tallowin::app {

// A step the window cannot do: the script does not fit the workbook.
class StepRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] inline void refuse(const ReplayStep& step, const std::string& why) {
  throw StepRefused("脚本第 " + std::to_string(step.line) + " 行：" + why);
}

// Runs what is left for the event loop (repaints, deferred deletes, popups).
void settle();

}  // namespace tallowin::app
