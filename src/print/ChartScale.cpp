#include "print/ChartScale.h"

#include <algorithm>
#include <cmath>

namespace tallowin::print {
namespace {

// A round step for a range: 1, 2, 2.5 or 5 times a power of ten, the
// smallest of them at least an eighth of the range.
double roundStep(double range) {
  if (range <= 0) return 1;
  const double rough = range / 8;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double factor : {1.0, 2.0, 2.5, 5.0})
    if (factor * power >= rough) return factor * power;
  return 10 * power;
}

}  // namespace

AxisScale axisScale(const AxisSettings& settings, const std::vector<std::optional<double>>& values) {
  double low = 0;
  double high = 0;
  bool any = false;
  for (const std::optional<double>& v : values) {
    if (!v || !std::isfinite(*v)) continue;
    low = any ? std::min(low, *v) : *v;
    high = any ? std::max(high, *v) : *v;
    any = true;
  }
  const double lowest = low;
  if (!any) high = 100;
  if (low > 0) low = 0;
  if (high <= low) high = low + 1;

  AxisScale scale;
  const double autoStep = roundStep(high - low);
  scale.minimum = settings.minimum.value_or(std::floor(low / autoStep) * autoStep);
  double step = settings.majorUnit && *settings.majorUnit > 0 ? *settings.majorUnit : autoStep;
  scale.maximum = settings.maximum.value_or(std::ceil(high / step) * step);
  if (!(scale.maximum > scale.minimum)) {
    scale.minimum = std::floor(low / autoStep) * autoStep;
    scale.maximum = std::ceil(high / autoStep) * autoStep;
    if (!(scale.maximum > scale.minimum)) scale.maximum = scale.minimum + autoStep;
  }
  // No more than a few hundred labels, whatever the fixed step says.
  if ((scale.maximum - scale.minimum) / step > 200) step = roundStep(scale.maximum - scale.minimum);
  scale.majorUnit = step;
  // A fixed scale never hides a mark: the axis grows by whole steps until
  // every value is on it (a 150-mark test on the 0 to 120 scale).
  if (any && high > scale.maximum) scale.maximum = scale.minimum + std::ceil((high - scale.minimum) / step) * step;
  if (any && lowest < scale.minimum) scale.minimum = scale.maximum - std::ceil((scale.maximum - lowest) / step) * step;
  return scale;
}

}  // namespace tallowin::print
