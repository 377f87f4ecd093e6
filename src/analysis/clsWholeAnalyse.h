#pragma once

namespace tallowin::analysis {

// Overall statistics of the current test: fills the Overall Statistics sheet's
// column of that test from the three score sheets.
class clsWholeAnalyse {
 public:
  void WholeAnalyse();
};

}  // namespace tallowin::analysis
