#pragma once

#include <optional>
#include <vector>

namespace tallowin::print {

// The value axis of a chart: where it starts and ends and the step of its
// labels and gridlines.
struct AxisScale {
  double minimum = 0;
  double maximum = 100;
  double majorUnit = 20;
  bool operator==(const AxisScale&) const = default;
};

// The scale the chart shows: each of minimum, maximum and major unit as the
// axis fixes it, or chosen from the values when it is automatic: zero as the
// minimum for values that are all positive, a round maximum above the
// largest value, and a round step (1, 2, 2.5 or 5 times a power of ten) giving
// about four to eight steps. A scale that makes no sense (maximum not above
// minimum, a step not positive) falls back to the automatic parts. A fixed
// scale that would leave a value off the chart grows by whole steps until
// the value is on it: a printed chart never hides a mark. Only the lowest
// and the highest value count.
struct AxisSettings {
  std::optional<double> minimum;  // nullopt: automatic
  std::optional<double> maximum;
  std::optional<double> majorUnit;
};
AxisScale axisScale(const AxisSettings& settings, const std::vector<std::optional<double>>& values);

}  // namespace tallowin::print
