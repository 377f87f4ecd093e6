#pragma once

namespace tallowin::analysis {

// The growth chart refresh, run by the workbook after the Growth Chart
// sheet's B29 changed: points the chart at the score sheet B29 names and
// gives its value axis the scale of that kind of score.
class clsChangeData {
 public:
  void ChangeData();
};

}  // namespace tallowin::analysis
