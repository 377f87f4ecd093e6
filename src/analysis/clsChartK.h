#pragma once

namespace tallowin::analysis {

// The growth chart: sets up the chart sheet's controls, names, category labels
// and axis scales for the tests entered so far.
class clsChartK {
 public:
  void ChartK();
};

}  // namespace tallowin::analysis
